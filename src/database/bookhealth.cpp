#include "database/bookhealth.h"

namespace bookhealth {

void requireSound(Database& db) {
    QString finding;
    try {
        // Every page in use is read; one finding is enough to refuse.
        finding = db.check(true);
        if (finding == "ok") return;
    } catch (const DbError& error) {
        if (error.kind() != DbError::Kind::NotADatabase) throw;
        finding = error.message().section('\n', -1);  // the engine's words
    }
    throw DbError(DbError::Kind::NotADatabase, kDamaged + "\n" + finding);
}

}  // namespace bookhealth
