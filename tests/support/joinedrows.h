// Rows as the tests compare them, whatever engine holds the book.
#pragma once

#include "database/database.h"

#include <algorithm>

// The first column of a query's rows as one text, in the order the query gives them.
inline QString joinedRows(Database& db, const QString& sql, const QString& separator = ",") {
    QStringList texts;
    for (const QVariantList& row : db.rows(sql)) texts.append(row.value(0).toString());
    return texts.join(separator);
}

// Every row of a table in an order of their own (their texts), for comparing
// a book before and after whatever order the engine keeps them in.
inline QList<QVariantList> sortedRows(Database& db, const QString& table) {
    QList<QVariantList> rows = db.rows(QString("select * from [%1]").arg(table));
    auto text = [](const QVariantList& row) {
        QStringList cells;
        for (const QVariant& v : row) cells.append(v.isNull() ? QString("\x01") : v.toString());
        return cells.join('\x1f');
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList& a, const QVariantList& b) { return text(a) < text(b); });
    return rows;
}
