// bookhealth: whether a book may still be written. A book with a damaged page
// reads as if nothing were wrong until a posting lands on that page or the
// month-end copy carries the damage on; whatever is written into it after the
// damage is lost when the shop goes back to its last monthly copy. So the
// routines that write look at the whole file first and refuse a damaged one.
#pragma once

#include "database/database.h"

namespace bookhealth {

// What a refusal says: what happened and what to do about it.
inline const QString kDamaged = "数据库文件已损坏，不能再写入数据！请从最近的月末备份恢复。";

// Reads every page of the book through the engine's own check of its
// structure; throws DbError (NotADatabase, kDamaged and the engine's first
// finding) when the check finds anything wrong or cannot read the file at
// all. Other failures (a lock held too long) pass through as they are. Costs
// a read of the whole file: see the Performance section of the README.
void requireSound(Database& db);

}  // namespace bookhealth
