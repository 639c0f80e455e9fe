// The texts a shopkeeper reads for the engines' common failures, the same
// whichever engine reported them; each engine finds the cause its own way.
#pragma once

#include "database/engine.h"

#include <optional>

namespace engineerrors {

// A value refused by a column's check constraint, named
// "<Table>.<Column>:<width or range>" (see schema.cpp): too long or out of
// range. Nothing when the name is not one of those.
std::optional<DbError> namedCheck(const QString& constraintName, const QString& engineMessage);

// Another program holds the book longer than the connection waits.
DbError locked(const QString& engineMessage);

}  // namespace engineerrors
