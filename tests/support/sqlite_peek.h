#pragma once
// Reads and writes a store file behind the game's back, with plain SQLite, to check what it holds.

#include <map>
#include <string>
#include <vector>

namespace testing_support {

/// One row of the table `game`: the field and the value with its stored type name.
struct StoredRow {
    std::string field;
    std::string value;
    std::string type;  ///< "integer", "real", "text", "null"
    bool operator==(const StoredRow&) const = default;
};

/// Every row of `game` in the file, in rowid order; empty when the file or table is missing.
std::vector<StoredRow> storedRows(const std::string& dbPath);

/// How a check opens the file: only to read it, or as the game's next start would, so that a journal
/// left behind by a killed writer is rolled back first.
enum class OpenAs { reader, nextStart };

/// The first line of `PRAGMA quick_check` or, with `thorough`, `PRAGMA integrity_check` ("ok" for a
/// sound file), or SQLite's message when the file cannot be checked.
std::string checkStore(const std::string& dbPath, OpenAs openAs, bool thorough = false);

/// Runs SQL statements on the file (creating it when missing); false on any failure.
bool execSql(const std::string& dbPath, const std::string& sql);

}  // namespace testing_support
