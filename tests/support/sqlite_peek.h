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

/// Runs SQL statements on the file (creating it when missing); false on any failure.
bool execSql(const std::string& dbPath, const std::string& sql);

}  // namespace testing_support
