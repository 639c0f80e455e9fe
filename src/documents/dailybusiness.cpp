/*
 * Reads System.Sys2 with one scalar query; any value but "1", null included, counts as closed.
 */
#include "documents/dailybusiness.h"

#include "database/database.h"

namespace dailybusiness {

bool isOpen(Database& db) { return db.scalar("select Sys2 from System").toString() == "1"; }

}  // namespace dailybusiness
