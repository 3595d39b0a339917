// Files being written that an interrupted command must not leave behind: a small table a
// signal handler can walk, so no half-written file outlives Ctrl-C.
#pragma once

#include <string>

// From now on path is being written: removed by RemoveUnfinishedFiles until forgotten. When
// the table is full the file is not kept (a writer has at most a few files open at once).
void KeepUnfinishedFile(const std::string& path);

// The file at path is whole, renamed, or removed: no longer one to remove (once for each time
// it was kept).
void ForgetUnfinishedFile(const std::string& path);

// Removes every file kept and not forgotten. Safe in a signal handler: unlink only.
void RemoveUnfinishedFiles();
