#include "database/bookhealth.h"

namespace bookhealth {

void requireSound(Database& db) {
    QString finding;
    try {
        // The quick check reads and decrypts every page in use, and a damaged
        // page fails its checksum; what it leaves out, comparing each index
        // with its table, made the full check four times as long on a large
        // book. One finding is enough to refuse.
        const QList<QVariantList> report = db.rows("pragma quick_check(1)");
        finding = report.isEmpty() ? QString("(no report)") : report.first().value(0).toString();
        if (finding == "ok") return;
    } catch (const DbError& error) {
        if (error.kind() != DbError::Kind::NotADatabase) throw;
        finding = error.message().section('\n', -1);  // the engine's words
    }
    throw DbError(DbError::Kind::NotADatabase, kDamaged + "\n" + finding);
}

}  // namespace bookhealth
