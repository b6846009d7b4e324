#pragma once
// Files of the data folder (store, logs, settings) opened without ever blocking. A named pipe, socket
// or device in the folder under one of the game's names would make a plain open or read wait forever
// (a pipe with no writer) or feed it endless bytes (a device); only regular files are used.

#include <string>

namespace app {

/// What `path` is when it exists and is not a regular file ("a named pipe", "a socket", "a device",
/// "a folder"), following links; empty for a regular file, a missing path or a dangling link.
std::string notARegularFile(const std::string& path);

/// Opens `path` with open(2) `flags` (plus non-blocking and close-on-exec; new files get mode 0644)
/// and makes sure it is a regular file, whose reads and writes then block normally. Returns the
/// descriptor, or -1 with `why` saying what is wrong in a few words.
int openRegularFile(const std::string& path, int flags, std::string& why);

/// The whole text of a regular file, or false with `why` set (see openRegularFile).
bool readRegularFile(const std::string& path, std::string& text, std::string& why);

}  // namespace app
