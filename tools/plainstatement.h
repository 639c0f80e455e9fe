// A statement in the engine's hands alone: what the benchmark measures the
// program against, and what builds its synthetic book quickly.
#pragma once

#include "database/database.h"

#include <memory>

// Prepared once and run as often as needed. Values are bound by position
// (from 1) or, as the program's own statements take them, by name.
class PlainStatement {
public:
    PlainStatement(Database& db, const QString& jetSql);
    PlainStatement(const PlainStatement&) = delete;
    PlainStatement& operator=(const PlainStatement&) = delete;

    PlainStatement& bind(int position, const QVariant& value);
    // Every :parameter of the statement from `params`, names matched without
    // regard to case; a parameter without a value is refused.
    PlainStatement& bind(const Params& params);
    PlainStatement& values(const QVariantList& values);

    // Runs a statement that returns no rows, ready for the next values.
    void run();
    // Every column of every row read in the engine's own representation,
    // nothing copied out: the floor any cursor over the same rows is
    // measured against. Returns the rows; ready to run again.
    int stepThrough();

private:
    std::unique_ptr<engine::Cursor> cursor_;
    QStringList names_;
};

// Prepares, binds and steps through one statement.
int stepThrough(Database& db, const QString& jetSql, const Params& params = {});
