// A row set's writes: a row inserted, updated or deleted, named by its
// table's key and the values it was read with.
#include "database/rowset.h"

void RowSet::writeRow() {
    QStringList names, assignments;
    Params params;
    const bool before = state_ == State::Edit;
    QList<int> changed;
    for (int i = 0; i < dataFieldCount_; ++i) {
        const Field& f = fields_[i];
        const QVariant& v = buffer_[i];
        if (f.autoNumber) continue;
        if (before) {
            const QVariant old = rows_->value(view_[current_], i);
            if (old == v && old.isNull() == v.isNull()) continue;
        } else if (v.isNull()) {
            continue;  // leaves the column's default in place (a line's status "1")
        }
        const QString param = QString("p%1").arg(i);
        changed.append(i);
        names.append('[' + f.name + ']');
        assignments.append(QString("[%1] = :%2").arg(f.name, param));
        params.insert(param, v);
    }
    if (before) {
        if (assignments.isEmpty()) return;
        const int stored = view_[current_];
        const QString where = rowCondition(stored, changed, params);
        execOnOneRow(QString("update [%1] set %2 where %3").arg(table_, assignments.join(", "), where), params);
        ownRows().setRow(stored, buffer_);
        return;
    }
    QStringList values;
    for (const QString& a : assignments) values.append(a.section(" = ", 1));
    db_.exec(names.isEmpty() ? QString("insert into [%1] default values").arg(table_)
                             : QString("insert into [%1] (%2) values (%3)").arg(table_, names.join(", "), values.join(", ")),
             params);
    // Read the row back by its key: the engine filled its defaults and its AutoNumber.
    QStringList terms;
    Params key;
    for (int k : std::as_const(keyFields_)) {
        const QString param = QString("k%1").arg(k);
        terms.append(db_.dialect().sameValue('[' + fields_[k].name + ']', ':' + param));
        key.insert(param, k == autoNumberField_ ? QVariant(db_.lastInsertId()) : buffer_.value(k));
    }
    bool readBack = false;
    if (!terms.isEmpty()) {
        Statement st(db_, selectSql(terms.join(" and ")), key);
        if ((readBack = st.next())) ownRows().appendFrom(st, 0);
    }
    if (!readBack) ownRows().appendRow(buffer_);
    view_[current_] = rows_->rowCount() - 1;
}

QString RowSet::rowCondition(int stored, const QList<int>& columns, Params& params) const {
    QStringList terms;
    QList<int> named = keyFields_;
    // A table without a key: the row is named by every value it was read with.
    if (named.isEmpty())
        for (int c = 0; c < dataFieldCount_; ++c) named.append(c);
    for (int c : columns)
        if (!named.contains(c)) named.append(c);
    for (int c : named) {
        const Field& f = fields_[c];
        const QString param = QString("o%1").arg(c);
        params.insert(param, rows_->value(stored, c));
        // A date read back from a date-only text is written with its time;
        // compare them as the same moment.
        const QString column = '[' + f.name + ']', value = ':' + param;
        terms.append(f.type == FieldType::DateTime ? db_.dialect().sameMoment(column, value)
                                                   : db_.dialect().sameValue(column, value));
    }
    return terms.join(" and ");
}

void RowSet::execOnOneRow(const QString& sql, const Params& params) {
    // All or nothing: a statement that met two rows (twins in a table
    // without a key) writes neither.
    Database::Transaction unit(db_);
    if (db_.exec(sql, params) != 1)
        throw DbError(DbError::Kind::Conflict, "记录已被其他操作员修改或删除,请刷新后重试!");
    unit.commit();
}
