#include "support/SqliteFile.h"

#include <sqlite3.h>

#include <cstdio>

namespace {
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Db() { sqlite3_close(db); }
};
}  // namespace

std::optional<std::string> ReadStoredText(const std::string& dbPath, const std::string& key) {
    Db d(dbPath);
    if (!d.db) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    return out;
}

bool WriteStoredValue(const std::string& dbPath, const std::string& key, const std::string& kind,
                      const std::string& valueSql) {
    Db d(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!d.db) return false;
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
        "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('" + key + "', '" + kind + "', " + valueSql + ");";
    return sqlite3_exec(d.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool FinishTutorial(const std::string& dbPath) {
    return WriteStoredValue(dbPath, "gm_tutorial_complete", "int", "1");
}

std::string IntegrityCheck(const std::string& dbPath) {
    Db d(dbPath);
    if (!d.db) return "cannot open";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(d.db);
    std::string out;
    while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

std::string DumpStore(const std::string& dbPath) {
    std::string out;
    FILE* pipe = popen(("sqlite3 '" + dbPath + "' .dump").c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}
