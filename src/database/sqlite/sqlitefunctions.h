// Jet's functions and operator functions taught to the embedded engine.
#pragma once

struct sqlite3;

// Registers every function of jet::functions() on a connection; called on
// every opening (Trim, LTrim and RTrim the engine has of its own).
void registerJetFunctions(sqlite3* db);
