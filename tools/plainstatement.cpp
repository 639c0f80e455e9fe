/*
 * Wraps one engine cursor prepared from the statement text and reuses it for each set of values.
 * Callers bind from position 1, while the cursor is addressed from 0. Named binding looks up each
 * of the cursor's parameter names in the supplied Params. stepThrough resets the cursor whether it
 * finishes or throws, so the same object can be bound and run again.
 */
#include "tools/plainstatement.h"

PlainStatement::PlainStatement(Database& db, const QString& jetSql)
    : cursor_(db.preparePlain(jetSql)), names_(cursor_->parameterNames()) {}

PlainStatement& PlainStatement::bind(int position, const QVariant& value) {
    // Position 1 binds cursor index 0, so a caller's position 0 would reach index -1.
    cursor_->bind(position - 1, value);
    return *this;
}

PlainStatement& PlainStatement::bind(const Params& params) {
    QHash<QString, QVariant> byName;
    // Keys are lowered before lookup, so a names_ entry matches only if it is itself lowercase.
    // Keys differing only in case overwrite one another, and keys that match no parameter are
    // ignored.
    for (auto it = params.cbegin(); it != params.cend(); ++it) byName.insert(it.key().toLower(), it.value());
    for (int i = 0; i < names_.size(); ++i) {
        const auto found = byName.constFind(names_[i]);
        // Parameters before the missing one have already been bound to the cursor when this
        // throws.
        if (found == byName.constEnd()) throw DbError(DbError::Kind::Other, QString("参数 :%1 没有值").arg(names_[i]));
        cursor_->bind(i, *found);
    }
    return *this;
}

PlainStatement& PlainStatement::values(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
    return *this;
}

void PlainStatement::run() { stepThrough(); }

int PlainStatement::stepThrough() {
    int rows = 0;
    try {
        while (cursor_->step()) {
            ++rows;
            for (int i = 0, n = cursor_->columnCount(); i < n; ++i) {
                // Each value is read and discarded so the engine produces it. Kinds other than
                // these three are not read.
                switch (cursor_->kind(i)) {
                case engine::ValueKind::Integer: cursor_->integer(i); break;
                case engine::ValueKind::Real: cursor_->real(i); break;
                case engine::ValueKind::Text: cursor_->text(i); break;
                default: break;
                }
            }
        }
    } catch (const DbError&) {
        // The reset comes before the rethrow so that a failed run leaves the cursor ready for new
        // values.
        cursor_->reset();
        throw;
    }
    cursor_->reset();
    return rows;
}

int stepThrough(Database& db, const QString& jetSql, const Params& params) {
    PlainStatement plain(db, jetSql);
    return plain.bind(params).stepThrough();
}
