#pragma once
// Opening a file the game reads but the user (or any process of theirs) may replace, such as the font
// memo and the fonts it names: only a regular file is read. Opening a named pipe would wait for a
// writer, and a device may never end.

#include <cstdio>
#include <string>

namespace engine {

/// The regular file at `path` open for reading (the caller closes it); null when it cannot be opened
/// or is anything but a regular file, which is then not waited on.
std::FILE* openRegularFile(const std::string& path);

}  // namespace engine
