#pragma once
// The files a run writes at the player's request (a recording, screenshots), which must never be
// the game's own files: writing a recording over the progress store would lose all progress.

#include <string>

namespace app {

/// Whether `name` (a file name without folder) is one the game keeps in its data folder: the
/// progress store with SQLite's files beside it ("data.db-journal", "-wal", ...) and the damaged
/// stores kept aside ("data.db.broken-..."), the two logs and the settings.
bool isDataFolderFileName(const std::string& name);

/// Why the run may not write `path`, in a few words ("it is a named pipe"); empty when it may. A
/// path that exists must be a regular file (a pipe's open waits for a reader forever, a device
/// takes endless bytes), and no path may reach one of the data folder `dataDir`'s own files by
/// any way: links, "..", or another hard link to the same file. `dataDir` may be empty (none).
std::string whyNotAnOutputFile(const std::string& path, const std::string& dataDir);

}  // namespace app
