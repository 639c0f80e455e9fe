// The Jet dialect as the server reads it.
#pragma once

#include "database/engine.h"

namespace postgresengine {

class Dialect : public engine::Dialect {
public:
    QString translate(const QString& jetSql) const override;
    QString sameValue(const QString& column, const QString& value) const override;
    QString sameMoment(const QString& column, const QString& value) const override;
};

// A translated statement's :name parameters as the server's $1, $2 …; the
// same name twice is the same number. `names` gets them in number order,
// lower case, without the colon.
QString numberedParameters(const QString& sql, QStringList& names);

// Jet's functions and operator functions as the server's own functions,
// made with a new book: one definition each, computing what jetfunctions.cpp
// computes.
QString jetFunctionDefinitions();

}  // namespace postgresengine
