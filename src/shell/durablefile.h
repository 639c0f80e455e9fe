// Files that must be whole or absent: a new book, a month's copy. Each is
// written under a temporary name beside its place and moved into place in one
// step once it is complete and on disk, so a crash or a kill leaves either the
// old state or the new, never a half-written file under the real name.
#pragma once

#include <QString>

namespace durable {

// The temporary name beside `target` for this process: target + "." + pid + ".tmp".
QString temporaryBeside(const QString& target);

// Removes the temporary files beside `target` (and the engine's journals of
// them) that processes no longer running left behind (a run killed
// part-way); a running process's file is its own business and stays.
void removeLeftovers(const QString& target);

// Syncs `from` to disk, renames it to `to` in one step (replacing a file
// there unless `replace` is false) and syncs the folder, so the new name
// survives a power cut. Returns an explanation on failure, empty on success.
// Only a failure to sync the folder comes after the rename: the file is
// under its new name then, not yet surely on disk.
QString moveIntoPlace(const QString& from, const QString& to, bool replace = true);

}  // namespace durable
