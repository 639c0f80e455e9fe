// The server engine: the book as a PostgreSQL database that several
// workstations share.
#pragma once

#include "database/engine.h"

namespace postgresengine {

// Whether a book's name is a connection string for the server ("host=…
// dbname=…", "service=…" or a postgresql:// address) rather than a file's path.
bool isConnectionString(const QString& name);

// Connects to the server book the connection string names; the password
// comes from the client library's own sources (~/.pgpass, PGPASSWORD, a
// service file). A lock another workstation holds is waited for
// `lockTimeoutMs`, then the statement gives up as Locked. `create`: the
// database must hold no tables yet, and is made ready for a book's tables
// (the case-blind text type, Jet's functions).
std::unique_ptr<engine::Connection> open(const QString& connectionString, int lockTimeoutMs, bool create);

}  // namespace postgresengine
