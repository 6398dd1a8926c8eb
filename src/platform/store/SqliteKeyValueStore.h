#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/store/MemoryKeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The player's save: an SQLite file with one table that can be read and edited with the sqlite3 shell,
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)
//
// where kind is 'int', 'float' or 'string' and value holds an INTEGER, a REAL or a TEXT to match
// (a float may also be written as an INTEGER by hand). The journal is WAL.
//
// The whole file is read once by Open and kept in memory; reads never touch the file and never
// create a key. Sets change the memory at once and are queued; Commit writes the queue in one
// transaction. Commits are durable against a killed process (WAL, synchronous=NORMAL): a kill loses
// at most the sets made since the last Commit and never leaves a damaged file. A power cut may also
// lose the last few commits, never the file's consistency. A failed commit (disk full, file locked,
// read-only medium) logs an error, keeps the queue and is retried by the next Commit; it never throws.
// A row whose kind is unknown or whose value does not fit its kind is skipped with a warning and
// left in the file. NaN cannot be stored (SQLite keeps it as NULL), so it does not survive a reopen.
//
// Main thread only, like every KeyValueStore.
class SqliteKeyValueStore : public MemoryKeyValueStore {
public:
    // Opens (or creates) the save at `path`, creating missing folders. A file that is not an SQLite
    // database, fails `PRAGMA integrity_check` or holds a `prefs` table of another shape is renamed
    // to "<path>.corrupt-YYYYMMDD-HHMMSS" (with "-N" added if that name is taken; its -wal and -shm
    // files follow it), a warning says why, and a fresh save is started. When the save cannot be
    // opened at all (folder not creatable or not writable, file read-only, a folder in the way,
    // another running game using it, a lock another program holds, another program's database)
    // returns null and, if `error` is given, a message for the player naming the path and the reason.
    // A save whose kVersionKey names a newer version of the game than this one is moved aside
    // the same way to "<path>.newer-YYYYMMDD-HHMMSS", untouched, with a warning, and a fresh save
    // started: an older game must not overwrite what a newer one wrote.
    // The open store holds the save for this process until it closes (an advisory lock on the
    // file), so a second game on the same save is refused at its start instead of losing writes.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path, std::string* error);

    // The row the game keeps its version in (the one that last opened the save).
    static constexpr const char* kVersionKey = "gm_app_version";
    // Longer keys and string values are refused as absurd, with a warning; the caller's default is
    // read instead. The largest real value, a full cargo string, is a few kilobytes.
    static constexpr size_t kMaxKeyBytes = 1024;
    static constexpr size_t kMaxStringBytes = 1 << 20;
    // Whether `stored` (dotted numbers, "0.2.10") names a later version than `running`; false for
    // anything that does not read as a version.
    static bool IsNewerVersion(const std::string& stored, const std::string& running);

    // "$XDG_DATA_HOME/haulroad/save.db", or "$HOME/.local/share/haulroad/save.db" when XDG_DATA_HOME
    // is unset, empty or relative (relative values are invalid for XDG and ignored); without HOME, the
    // account's home folder. Empty only if no home folder is known at all.
    static std::string DefaultStorePath();

    // Commits what is still queued, waiting up to half a second for a lock another program holds,
    // and closes the file. False, with a message naming the path and how many values were lost,
    // when the last values could not be written. Later calls (and reads and sets) still work on
    // the memory and write nothing.
    bool Close(std::string* error);
    // Closes (see Close) if that has not been done; a loss is logged.
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // Writes every queued set in one transaction; returns at once when nothing is queued.
    void Commit() override;

    const std::string& path() const { return path_; }
    // Sets not yet in the file (non-zero after a failed commit until a retry succeeds).
    size_t pendingCount() const { return pending_.size(); }

protected:
    void OnSet(const std::string& key, const Value& value) override;

private:
    SqliteKeyValueStore(std::string path, sqlite3* db, int ownerFd);
    static std::unique_ptr<SqliteKeyValueStore> OpenOrExplain(const std::string& path, std::string* error);
    bool Prepare(std::string* error);
    void LoadRows();
    bool WritePending(std::string* error);

    std::string path_;
    sqlite3* db_ = nullptr;
    int ownerFd_ = -1;  // holds the save for this process (SqliteSaveFile::TakeOwnership)
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::map<std::string, Value, std::less<>> pending_;
    // The failures since the last good commit, so a lasting fault logs once, not every frame.
    int failedCommits_ = 0;
    std::string lastFailure_;
};
