#pragma once
// The files the start keeps between runs in the cache folder (the font memo, decoded images, the
// first screen's texts): how one is recognised as made from a file as it is now (its stamp), and
// how one is replaced whole, so that a reader never sees half of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A file's size and modification time (nanoseconds).
struct FileStamp {
    std::uint64_t bytes = 0;
    std::int64_t modified = 0;
};

bool operator==(const FileStamp& a, const FileStamp& b);

/// The regular file's stamp; nothing when it cannot be looked at or is not a regular file.
std::optional<FileStamp> stampOf(const std::string& path);

/// Writes `file` through `write` (given the open descriptor; false when it could not write) into a
/// temporary file of this process's own, renamed into place; the folder is made when missing. False
/// when it cannot be written, and nothing is left behind then.
bool writeThroughTemporary(const std::string& file, const std::function<bool(int fd)>& write);
/// Replaces `file` with `contents`, as writeThroughTemporary does.
bool replaceFile(const std::string& file, std::string_view contents);
/// Writes all `bytes` at `data` to `fd`; false when a write fails.
bool writeAll(int fd, const void* data, std::size_t bytes);

}  // namespace engine
