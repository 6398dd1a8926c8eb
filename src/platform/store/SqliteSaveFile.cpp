#include "platform/store/SqliteSaveFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// SQLite's integrity report spans lines; a log line keeps the start of it.
std::string OneLine(std::string s) {
    for (auto& c : s)
        if (c == '\n') c = ' ';
    return s.size() > 200 ? s.substr(0, 200) + "..." : s;
}

// One statement, finalized when it goes out of scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Errors that mean the bytes of the file are bad, as opposed to the file being busy or unreachable.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Message(sqlite3* db, int rc) {
    std::string m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && (rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT)
        m += " (" + std::string(std::strerror(sys)) + ")";
    return m;
}

// Runs one statement to its end; `firstText` gets the first column of the first row, if any.
int Run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const auto* text = sqlite3_column_text(s.stmt, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's column affinity rules for a declared type.
enum class Affinity { Integer, Text, None, Real, Numeric };
Affinity AffinityOf(std::string type) {
    for (auto& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (type.empty() || has("BLOB")) return Affinity::None;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

std::string Lower(const unsigned char* text) {
    std::string s = text ? reinterpret_cast<const char*>(text) : "";
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The prefs table must keep text keys unique and leave values as they were written: `key` with text
// affinity as the one primary-key column, `kind`, and `value` without affinity (so "12" stays text).
// Returns an empty string when it does, else what is wrong.
std::string CheckShape(sqlite3* db, int* rc) {
    Statement s;
    *rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s.stmt, nullptr);
    if (*rc != SQLITE_OK) return Message(db, *rc);
    std::set<std::string> names;
    std::string problem;
    while ((*rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const std::string name = Lower(sqlite3_column_text(s.stmt, 1));
        const auto* declared = sqlite3_column_text(s.stmt, 2);
        const Affinity affinity = AffinityOf(declared ? reinterpret_cast<const char*>(declared) : "");
        const bool primary = sqlite3_column_int(s.stmt, 5) != 0;
        names.insert(name);
        if (!problem.empty()) continue;
        if (name == "key" && (!primary || affinity != Affinity::Text))
            problem = "its column key is not a TEXT primary key";
        else if (name != "key" && primary)
            problem = "its primary key is not the column key alone";
        else if (name == "value" && affinity != Affinity::None)
            problem = "its column value has a declared type, which would convert the values";
    }
    if (*rc != SQLITE_DONE) return Message(db, *rc);
    *rc = SQLITE_OK;
    if (names != std::set<std::string>{"key", "kind", "value"})
        return "its columns are not exactly key, kind and value";
    return problem;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without renameat2 flags: a hard link never replaces an existing name either.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The reason for a failure while vetting: a lock held elsewhere is said as such.
std::string FailureReason(sqlite3* db, int rc) {
    if (IsBusy(rc))
        return "another program holds a lock on it (" + Message(db, rc) +
               "); close that program (an sqlite3 shell in a transaction?) and start again";
    return Message(db, rc);
}

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

}  // namespace

bool SqliteSaveFile::PrepareFolder(const std::string& path, std::string* reason) {
    if (path.empty()) {
        *reason = "no path was given";
        return false;
    }
    fs::path file(path);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        *reason = "its folder " + Quoted(folder.string()) + " cannot be created (" + ec.message() + ")";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        *reason = Quoted(folder.string()) + " is not a folder";
        return false;
    }
    // SQLite creates the -wal and -shm files beside the save, so the folder itself must be writable.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = "its folder " + Quoted(folder.string()) + " is not writable (" + std::strerror(errno) + ")";
        return false;
    }
    const auto status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) {
            *reason = "it is a folder, not a file";
            return false;
        }
        if (!fs::is_regular_file(status)) {
            *reason = "it is not a regular file";
            return false;
        }
        if (access(path.c_str(), R_OK | W_OK) != 0) {
            *reason = "the file cannot be read and written (" + std::string(std::strerror(errno)) + ")";
            return false;
        }
    }
    return true;
}

SqliteSaveFile::Outcome SqliteSaveFile::OpenVetted(const std::string& path, sqlite3** out,
                                                   std::string* reason) {
    *out = nullptr;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Outcome outcome, std::string why) {
        *reason = std::move(why);
        sqlite3_close_v2(db);
        return outcome;
    };
    if (rc != SQLITE_OK) return fail(Outcome::Failed, Message(db, rc));
    sqlite3_extended_result_codes(db, 1);
    // Until the file is known to be sound, closing must not checkpoint a WAL into it or delete the
    // WAL: a damaged save is moved aside with its companions exactly as they were.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 200);

    std::string verdict;
    rc = Run(db, "PRAGMA integrity_check", &verdict);
    if (IsDamage(rc)) return fail(Outcome::Damaged, Message(db, rc));
    if (rc != SQLITE_OK) return fail(Outcome::Failed, FailureReason(db, rc));
    if (verdict != "ok") return fail(Outcome::Damaged, "the integrity check failed: " + OneLine(verdict));

    std::string type;
    rc = Run(db, "SELECT type FROM sqlite_schema WHERE lower(name) = 'prefs'", &type);
    if (rc != SQLITE_OK) return fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, FailureReason(db, rc));
    if (type.empty()) {
        // Without a prefs table only an empty database is a new save; anything else belongs to
        // another program, and writing into it (or moving it aside) would not be ours to do.
        std::string others;
        rc = Run(db,
                 "SELECT group_concat(name, ', ') FROM (SELECT name FROM sqlite_schema "
                 "WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name)",
                 &others);
        if (rc != SQLITE_OK) return fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, FailureReason(db, rc));
        if (!others.empty())
            return fail(Outcome::Failed, "it is another program's database (holding " + OneLine(others) +
                                             ") with no prefs table; it was left as it is");
    }
    if (!type.empty() && type != "table")
        return fail(Outcome::Damaged, "prefs is a " + type + ", not a table");
    if (type == "table") {
        const std::string problem = CheckShape(db, &rc);
        if (rc != SQLITE_OK) return fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, problem);
        if (!problem.empty())
            return fail(Outcome::Damaged, "its prefs table has the wrong shape: " + problem);
    }

    std::string mode;
    rc = Run(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return fail(Outcome::Failed, FailureReason(db, rc));
    if (mode != "wal")
        return fail(Outcome::Failed, "the WAL journal cannot be used here (mode " + mode + ")");
    // In WAL mode NORMAL syncs at checkpoints only: a commit survives a killed process, and a power
    // cut can lose the newest commits but never corrupts the file.
    rc = Run(db, "PRAGMA synchronous = NORMAL");
    if (rc == SQLITE_OK)
        rc = Run(
            db,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)");
    // A write lock proves the file is writable now rather than at the first commit.
    if (rc == SQLITE_OK) rc = Run(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
    if (rc != SQLITE_OK) return fail(Outcome::Failed, FailureReason(db, rc));
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Outcome::Failed, "the file is read-only");

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A commit runs on the main thread, so it never waits for a lock another process holds (only a
    // writer such as an sqlite3 shell in a transaction can hold one): it fails and is retried next frame.
    sqlite3_busy_timeout(db, 0);
    *out = db;
    return Outcome::Opened;
}

int SqliteSaveFile::TakeOwnership(const std::string& path, std::string* reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *reason = "the file cannot be opened (" + std::string(std::strerror(errno)) + ")";
        return -1;
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        close(fd);
        *reason = err == EWOULDBLOCK
                      ? std::string("another running game is using it; close that one first, or give this one "
                                    "another save with --store")
                      : "it cannot be locked (" + std::string(std::strerror(err)) + ")";
        return -1;
    }
    return fd;
}

bool SqliteSaveFile::MoveAside(const std::string& path, std::string* movedTo, std::string* error,
                               const char* why) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + "." + why + "-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
        if (!RenameNoReplace(path, target)) {
            if (errno == EEXIST) continue;
            *error = std::strerror(errno);
            return false;
        }
        for (const char* companion : {"-wal", "-shm"}) {
            const std::string from = path + companion;
            if (!Exists(from)) continue;
            // A companion left behind would be read as part of the fresh save, so it must go.
            if (!RenameNoReplace(from, target + companion) && unlink(from.c_str()) != 0) {
                *error = "cannot move " + Quoted(from) + " (" + std::strerror(errno) + ")";
                return false;
            }
        }
        *movedTo = target;
        return true;
    }
    *error = "every name from " + Quoted(base) + " on is taken";
    return false;
}
