/*
 * Opens a store file directly through SQLite, with a connection of its own for each call that is
 * closed before returning. Failures come back in the result, as an empty list, a message or false,
 * so the calling test decides what they mean.
 */
#include "support/sqlite_peek.h"

#include <sqlite3.h>

namespace testing_support {

std::vector<StoredRow> storedRows(const std::string& dbPath) {
    std::vector<StoredRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it has to be closed
        // here too; closing null does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    // The values are read as text, so typeof is what tells an integer 5 from a text "5".
    if (sqlite3_prepare_v2(db, "SELECT field, value, typeof(value) FROM game ORDER BY rowid", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(stmt, col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            rows.push_back({text(0), text(1), text(2)});
        }
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::string checkStore(const std::string& dbPath, OpenAs openAs, bool thorough) {
    sqlite3* db = nullptr;
    std::string verdict = "<cannot open>";
    const int flags = openAs == OpenAs::reader ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(dbPath.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const char* sql = thorough ? "PRAGMA integrity_check;" : "PRAGMA quick_check;";
        // The message belongs to the connection's latest call, so it is copied before finalize and
        // close.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

bool execSql(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace testing_support
