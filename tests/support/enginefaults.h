// Failures planted in a book part-way through a unit of work, as a full disk
// or a damaged file would cause them. They are planted with the embedded
// engine's own means (a trigger raising an abort); another engine plants
// them its own way here, and the tests using them stay as they are.
#pragma once

#include "database/database.h"

namespace enginefaults {

// Every `event` ("insert", "update", "delete") on `table` fails with
// `message`, `when` "before" or "after" the row is written, for the rows
// matching `condition` (a condition on new.…/old.…; empty: every row).
inline void failOn(Database& db, const QString& event, const QString& table, const QString& message = "forced failure",
                   const QString& when = "before", const QString& condition = {}) {
    db.exec(QString("create trigger [forced_failure_%1_%2] %3 %1 on %2 %4 begin select raise(abort, '%5'); end")
                .arg(event, table, when, condition.isEmpty() ? QString() : "when " + condition, message));
}

// The book works again: the failure planted on `event` on `table` is gone.
inline void heal(Database& db, const QString& event, const QString& table) {
    db.exec(QString("drop trigger [forced_failure_%1_%2]").arg(event, table));
}

}  // namespace enginefaults
