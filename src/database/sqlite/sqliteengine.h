// The embedded engine: the book as one file encrypted with the program's key.
#pragma once

#include "database/engine.h"

namespace sqliteengine {

// Opens a book's file, or makes a new, empty one (`create`), keyed with
// `key`; waits `busyTimeoutMs` for another program's lock before a statement
// gives up as Locked. Throws DbError when the file is missing, damaged (a
// zero-byte file included) or keyed differently.
std::unique_ptr<engine::Connection> open(const QString& path, const QByteArray& key, bool create, int busyTimeoutMs);

}  // namespace sqliteengine
