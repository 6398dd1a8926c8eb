/*
 * Mirrors an SQLite table in memory and writes changes back in batches. Opening goes in a fixed
 * order: folder, ownership lock, vetting, statements, rows; a damaged or newer file is moved aside
 * and a fresh one opened in its place. Afterwards a set changes the memory and reaches `pending_`
 * through OnSet, and Commit passes that queue to WritePending, clearing it after success. Close
 * makes a last attempt at the queue, then releases statements, connection and lock in that order.
 */
#include "platform/store/SqliteKeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include <sqlite3.h>

#include "platform/log/EngineLog.h"
#include "platform/store/SqliteSaveFile.h"

namespace {

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Relies on the order of alternatives in Value: int is 0, float is 1, string is 2. Reordering them
// would save values under the wrong kind. The literals live for the whole program, which lets
// WritePending bind them without a copy.
const char* KindName(const MemoryKeyValueStore::Value& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "NULL";
    }
}

// Reads a row's value as its kind says; false (with the reason) when the value does not fit it.
bool ReadValue(sqlite3_stmt* row, const std::string& kind, MemoryKeyValueStore::Value* out,
               std::string* why) {
    // Taken before the column is read as a number or text, because SQLite leaves the reported type
    // undefined after a conversion.
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
        // Read as 64 bits so the range can be checked: 2147483648 is refused here instead of
        // wrapping to a negative int.
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (type != SQLITE_INTEGER) {
            *why = std::string("kind int holds ") + TypeName(type);
        } else if (v < INT_MIN || v > INT_MAX) {
            *why = "kind int holds " + std::to_string(v) + ", beyond 32 bits";
        } else {
            *out = static_cast<int>(v);
            return true;
        }
        return false;
    }
    if (kind == "float") {
        // An integer is accepted too: that is what the sqlite3 shell stores for "value = 1".
        const double v = sqlite3_column_double(row, 2);
        // FLT_MAX is about 3.4e38, so a stored 1e39 is refused before the cast, which would be
        // undefined for it. An INTEGER 3 loads as 3.0f.
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
            *why = std::string("kind float holds ") + TypeName(type);
        } else if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
            // SQLite keeps 1e400 as an infinity: a number of no size the game could mean.
            *why = "kind float holds " + std::to_string(v) + ", beyond the range of a float";
        } else {
            *out = static_cast<float>(v);
            return true;
        }
        return false;
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT) {
            *why = std::string("kind string holds ") + TypeName(type);
            return false;
        }
        // The size is checked before the text is copied: 1048576 bytes still load, 1048577 do not.
        const auto bytes = static_cast<size_t>(sqlite3_column_bytes(row, 2));
        if (bytes > SqliteKeyValueStore::kMaxStringBytes) {
            *why = "kind string holds " + std::to_string(bytes) + " bytes, beyond " +
                   std::to_string(SqliteKeyValueStore::kMaxStringBytes);
            return false;
        }
        // SQLite owns this buffer until the statement moves on, hence the copy. The explicit
        // length keeps a zero byte inside the text from cutting it short.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        *out = std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        return true;
    }
    *why = "unknown kind " + Quoted(kind);
    return false;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, std::string* error) {
    // The caller prints the message and exits; nothing may escape as an exception.
    try {
        return OpenOrExplain(path, error);
    } catch (const std::exception& e) {
        if (error) *error = "Cannot open the save store " + Quoted(path) + ": " + e.what() + ".";
        return nullptr;
    }
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenOrExplain(const std::string& path,
                                                                        std::string* error) {
    std::string reason;
    // Returns nullptr, which converts to an empty unique_ptr, so a failing step can report and
    // leave in one statement.
    auto fail = [&](const std::string& why) {
        if (error) *error = "Cannot open the save store " + Quoted(path) + ": " + why + ".";
        return nullptr;
    };
    if (!SqliteSaveFile::PrepareFolder(path, &reason)) return fail(reason);
    // Ownership comes before SQLite opens the file, so a second game never even vets it.
    int owner = SqliteSaveFile::TakeOwnership(path, &reason);
    if (owner < 0) return fail(reason);
    // For failures while this function still holds the lock's descriptor. Once the store is
    // constructed, its destructor closes the descriptor and plain `fail` is the right one; using
    // this one there would close it twice.
    auto failOwned = [&](const std::string& why) {
        close(owner);
        return fail(why);
    };

    sqlite3* db = nullptr;
    auto outcome = SqliteSaveFile::OpenVetted(path, &db, &reason);
    if (outcome == SqliteSaveFile::Outcome::Damaged) {
        std::string movedTo, moveError;
        if (!SqliteSaveFile::MoveAside(path, &movedTo, &moveError))
            return failOwned("the file is damaged (" + reason + ") and cannot be moved aside (" + moveError +
                             ")");
        EngineLog::Write(LogSeverity::Warning, "Save store: " + Quoted(path) + " is damaged (" + reason +
                                                   "); moved it to " + Quoted(movedTo) +
                                                   " and started a fresh save");
        // The lock went with the moved file; the fresh one is taken before SQLite creates it.
        close(owner);
        owner = SqliteSaveFile::TakeOwnership(path, &reason);
        if (owner < 0) return fail(reason);
        outcome = SqliteSaveFile::OpenVetted(path, &db, &reason);
    }
    // A second Damaged outcome, on the fresh file, ends here as well, so damage causes at most one
    // move per call.
    if (outcome != SqliteSaveFile::Outcome::Opened) return failOwned(reason);

    // From here the store owns both the connection and the descriptor, and any early return
    // releases them through its destructor.
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(path, db, owner));
    if (!store->Prepare(&reason)) return fail(reason);
    store->LoadRows();
    const std::string version = store->GetString(kVersionKey);
    // A fresh save has no version row, so `version` is empty, does not parse and counts as not
    // newer.
    if (IsNewerVersion(version, HAULROAD_VERSION)) {
        // Nothing is queued yet, so closing writes nothing into the newer save.
        store.reset();
        // The reset has closed the database and given up the lock, so the file is renamed with
        // nothing of this store open on it, and a failure has nothing left to release.
        std::string movedTo, moveError;
        if (!SqliteSaveFile::MoveAside(path, &movedTo, &moveError, "newer"))
            return fail("it was written by the newer version " + version + " of the game and cannot be moved aside (" +
                        moveError + ")");
        EngineLog::Write(LogSeverity::Warning, "Save store: " + Quoted(path) + " was written by version " + version +
                                                   ", newer than this game (" HAULROAD_VERSION "); kept it as " +
                                                   Quoted(movedTo) + " and started a fresh save");
        // The path is free now, so this opens a fresh save and cannot come back here.
        return OpenOrExplain(path, error);
    }
    return store;
}

bool SqliteKeyValueStore::IsNewerVersion(const std::string& stored, const std::string& running) {
    // Dotted decimal numbers of any length, compared part by part; a missing part counts as 0. Each
    // part is kept as its digits without leading zeros, so a longer part is the greater number and
    // parts of one length compare as text: "99999999999999999999999.0" is newer than anything
    // this game will be, not a number too large to read.
    auto parse = [](const std::string& text, std::vector<std::string>* parts) {
        size_t i = 0;
        while (i < text.size()) {
            size_t j = i;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            // Rejects an empty part, as in "1..2", and any character other than a digit or dot, as
            // in "1.2b".
            if (j == i || (j < text.size() && text[j] != '.')) return false;
            // The search may run past this part: for "0.5" it stops at the dot, index 1, which is
            // not below j = 1, so the zero is stored as an empty string. "007" becomes "7".
            const size_t digits = text.find_first_not_of('0', i);
            parts->push_back(digits < j ? text.substr(digits, j - digits) : std::string());
            i = j + 1;
            if (j + 1 == text.size()) return false;  // a trailing dot
        }
        return !parts->empty();
    };
    std::vector<std::string> a, b;
    // An unreadable version on either side gives false, which leaves the save in use instead of
    // moving it aside.
    if (!parse(stored, &a) || !parse(running, &b)) return false;
    // The added parts are empty strings, the same form a zero takes, so "1.2" equals "1.2.0".
    a.resize(std::max(a.size(), b.size()));
    b.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // For "0.2.10" against "0.2.9" the first two parts match, then "10" is longer than "9" and
        // decides it. Plain text order would put "9" first.
        if (a[i].size() != b[i].size()) return a[i].size() > b[i].size();
        if (a[i] != b[i]) return a[i] > b[i];
    }
    return false;
}

std::string SqliteKeyValueStore::DefaultStorePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/haulroad/save.db";
    std::string home;
    // An unset or empty HOME falls through to the account database.
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else {
        passwd pw{};
        passwd* found = nullptr;
        // getpwuid_r puts the strings that `pw` points to in this buffer, so the folder is copied
        // into `home` before the buffer goes. If the entry does not fit, the call fails and `home`
        // stays empty.
        std::vector<char> buf(16384);
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir)
            home = pw.pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.local/share/haulroad/save.db";
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, sqlite3* db, int ownerFd)
    : path_(std::move(path)), db_(db), ownerFd_(ownerFd) {}

// After an explicit Close, `db_` is null and Close returns true at once, so a loss already
// reported is not logged again.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    std::string error;
    if (!Close(&error)) EngineLog::Write(LogSeverity::Error, error);
}

bool SqliteKeyValueStore::Close(std::string* error) {
    if (!db_) return true;
    bool saved = true;
    if (!pending_.empty()) {
        // The last chance for these values, so this one may wait a moment for a lock.
        sqlite3_busy_timeout(db_, 500);
        std::string err;
        // The queue is cleared on success alone; after a failure it still holds the lost values,
        // which the message counts.
        if (WritePending(&err)) {
            pending_.clear();
        } else {
            saved = false;
            if (error)
                *error = "Save store: lost " + std::to_string(pending_.size()) + " unsaved value(s) on closing " +
                         Quoted(path_) + " (" + err + ")";
        }
    }
    // Statements go before the connection, since sqlite3_close_v2 keeps a connection alive while
    // any remain, and it would then outlast the lock released below. Finalizing null does nothing,
    // which covers a Prepare that stopped halfway.
    sqlite3_finalize(begin_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(commit_);
    begin_ = upsert_ = commit_ = nullptr;
    sqlite3_close_v2(db_);
    // Null marks the store as closed, both to Commit and to a second Close.
    db_ = nullptr;
    // Only now: closing a descriptor of the file would drop SQLite's locks while it still had them.
    if (ownerFd_ >= 0) close(ownerFd_);
    ownerFd_ = -1;
    return saved;
}

bool SqliteKeyValueStore::Prepare(std::string* error) {
    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
            return true;
        *error = sqlite3_errmsg(db_);
        return false;
    };
    // Stops at the first statement that fails. BEGIN IMMEDIATE asks for the write lock up front,
    // so a file locked by another writer fails before any row is sent. The upsert relies on `key`
    // being unique to replace a row in place.
    return prepare("BEGIN IMMEDIATE", &begin_) &&
           prepare(
               "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_) &&
           prepare("COMMIT", &commit_);
}

void SqliteKeyValueStore::LoadRows() {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &row, nullptr) != SQLITE_OK) {
        EngineLog::Write(LogSeverity::Error,
                         "Save store: cannot read " + Quoted(path_) + " (" + sqlite3_errmsg(db_) + ")");
        return;
    }
    int rc;
    // `rc` outlives the loop so that the check after it can tell the end of the table from a read
    // error. Rows loaded before an error stay in memory.
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        // A TEXT column turns numbers into text but lets a blob through, so the declared type
        // alone does not guarantee a text key.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            EngineLog::Write(LogSeverity::Warning, std::string("Save store: skipped a row whose key is ") +
                                                       TypeName(sqlite3_column_type(row, 0)));
            continue;
        }
        const auto keyBytes = static_cast<size_t>(sqlite3_column_bytes(row, 0));
        if (keyBytes > kMaxKeyBytes) {
            EngineLog::Write(LogSeverity::Warning, "Save store: skipped a row whose key is " +
                                                       std::to_string(keyBytes) + " bytes long");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), keyBytes);
        // Null for a NULL kind, and std::string must not be built from a null pointer. The empty
        // kind then fails in ReadValue and the row is skipped.
        const auto* kindText = sqlite3_column_text(row, 1);
        const std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
        Value value;
        std::string why;
        if (!ReadValue(row, kind, &value, &why)) {
            EngineLog::Write(LogSeverity::Warning, "Save store: skipped the row " + Quoted(key) + ": " + why);
            continue;
        }
        // Load bypasses OnSet; going through the setters would queue the whole file to be written
        // back.
        Load(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE)
        EngineLog::Write(LogSeverity::Error, "Save store: reading " + Quoted(path_) + " stopped early (" +
                                                 sqlite3_errmsg(db_) + ")");
    sqlite3_finalize(row);
}

// Keeps one entry per key, holding the latest value: setting a key to 10, 20 and 30 between two
// commits writes one row, 30.
void SqliteKeyValueStore::OnSet(const std::string& key, const Value& value) {
    auto it = pending_.find(key);
    if (it == pending_.end())
        pending_.emplace(key, value);
    else
        it->second = value;
}

void SqliteKeyValueStore::Commit() {
    // A closed store also returns here, since its statements are gone.
    if (pending_.empty() || !db_) return;
    std::string err;
    if (WritePending(&err)) {
        // A lock that lasts three frames gives one error, provided the reason stays the same, and
        // then this line with a count of 3.
        if (failedCommits_ > 0)
            EngineLog::Write(LogSeverity::Info, "Save store: saved again after " +
                                                    std::to_string(failedCommits_) + " failed commit(s)");
        pending_.clear();
        failedCommits_ = 0;
        lastFailure_.clear();
        return;
    }
    // Logged on the first failure and when the reason changes, not on every frame of a lasting fault.
    if (++failedCommits_ == 1 || err != lastFailure_)
        EngineLog::Write(LogSeverity::Error, "Save store: cannot write " + std::to_string(pending_.size()) +
                                                 " value(s) to " + Quoted(path_) + " (" + err +
                                                 "); they stay queued and are retried every frame");
    lastFailure_ = std::move(err);
}

// Writes the whole queue or nothing, and leaves `pending_` untouched in both cases; Commit and
// Close decide whether to clear it.
bool SqliteKeyValueStore::WritePending(std::string* error) {
    auto step = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        // A statement must be reset before it can be bound and run again. The error text is copied
        // before any rollback, which would replace it.
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE) return true;
        *error = sqlite3_errmsg(db_);
        return false;
    };
    auto rollback = [&] {
        // Autocommit is on when no transaction is open: BEGIN itself failed, or SQLite already
        // rolled back, as it may on a full disk. ROLLBACK would be an error then. After a COMMIT
        // that found the file busy the transaction is still open, and left so it would make the
        // next BEGIN fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!step(begin_)) return rollback();
    for (const auto& [key, value] : pending_) {
        // SQLITE_STATIC makes SQLite use the bytes in place, so `pending_` must not change during
        // the loop. Bindings survive a reset, but all three are set again before the next step, so
        // no row inherits an old value.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, KindName(value), -1, SQLITE_STATIC);
        // A float widens to a double exactly: 0.1f is stored as about 0.10000000149 and narrows
        // back to the same float on loading.
        if (auto* i = std::get_if<int>(&value))
            sqlite3_bind_int(upsert_, 3, *i);
        else if (auto* f = std::get_if<float>(&value))
            sqlite3_bind_double(upsert_, 3, *f);
        else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (!step(upsert_)) return rollback();
    }
    // Until this succeeds none of the rows count as saved, so a failure here rolls back the whole
    // batch too.
    if (!step(commit_)) return rollback();
    return true;
}
