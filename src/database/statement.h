// A prepared statement of the data layer, and how stored values become the
// Qt types the windows work with.
#pragma once

#include "database/engine.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

FieldType fieldTypeFromDeclaration(const QString& declaredType);
// Converts a stored value to the Qt type the windows work with.
QVariant fromStorage(const QVariant& stored, FieldType type);

class Database;

// A prepared statement, stepped row by row; lets a cursor fill its rows
// straight from the engine without an intermediate copy.
class Statement {
public:
    Statement(Database& db, const QString& jetSql, const Params& params = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool next();  // false when no more rows
    int columnCount() const;
    QString columnName(int i) const;
    FieldType columnType(int i) const;  // from the declared type, Unknown for expressions
    QVariant value(int i) const;        // converted by columnType

private:
    friend class RowStore;
    Database& db_;
    QString jetSql_;   // what it was made from: its key in the connection's statement cache
    quint64 opening_;  // the opening of the file it was prepared on
    std::unique_ptr<engine::Cursor> cursor_;
    QList<FieldType> types_;
};
