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
    friend class KeptStatement;
    struct Unbound {};
    // Prepared, or taken from the statements its connection keeps; nothing bound yet.
    Statement(Database& db, const QString& jetSql, Unbound);
    // Starts it afresh with every parameter bound: `value(i)` is the value of
    // the engine's i-th parameter.
    template <typename ValueOf>
    void start(ValueOf value);
    int changes() const;  // rows its last run changed

    Database& db_;
    QString jetSql_;   // what it was made from: its key in the connection's statement cache
    quint64 opening_;  // the opening of the file it was prepared on
    std::unique_ptr<engine::Cursor> cursor_;
    QStringList parameters_;  // the engine's parameters in order, lower case
    QList<FieldType> types_;
};

// A statement its owner keeps prepared through a run of work and runs again
// and again with new values: a posting's per-line writes and look-ups. Its
// :params are named as in every statement; where each name stands is found
// once, when it is made, and each run binds its values by position. Every
// run binds every parameter afresh, so nothing of an earlier run (one that
// failed part-way included) is left bound.
class KeptStatement {
public:
    // `params`: the statement's :params, in the order each run gives their
    // values; one the statement holds and `params` does not name is refused.
    KeptStatement(Database& db, const QString& jetSql, const QStringList& params);

    // Runs it with `values` (in the order of the names given) to the end; the rows it changed.
    int exec(const QVariantList& values);
    // Runs a query with `values`: its first row's columns, none when it has
    // no row. The query is done with when it returns.
    QVariantList firstRow(const QVariantList& values);
    // The first column of the first row, Null when there is none.
    QVariant scalar(const QVariantList& values) { return firstRow(values).value(0); }

private:
    void start(const QVariantList& values);
    Statement statement_;
    qsizetype given_;   // how many values a run gives
    QList<int> order_;  // for each of the engine's parameters, where a run's values hold its value
};
