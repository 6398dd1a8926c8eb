#pragma once
#include <string>

struct sqlite3;

// The file side of opening a save: checking that its folder can hold it, opening the database and
// vetting it (integrity and the shape of the prefs table), and moving a damaged file aside.
// Used by SqliteKeyValueStore::Open only.
class SqliteSaveFile {
public:
    enum class Outcome { Opened, Damaged, Failed };

    // Creates the folder of `path` if needed and checks that a save can be created and written there.
    // On failure returns false with the reason in `reason`.
    static bool PrepareFolder(const std::string& path, std::string* reason);

    // Opens `path` (creating an empty save if it is missing or empty) in WAL mode with the prefs
    // table in place and proven writable. Damaged: the file is not a database, fails the integrity
    // check or holds a prefs table of another shape, and nothing was changed in it. Failed: any other
    // error (locked by another program, read-only, out of memory), which never means the file is
    // bad; also a sound database of another program (tables, but no prefs table), which is left
    // untouched rather than given a prefs table. `db` is set only when Opened.
    static Outcome OpenVetted(const std::string& path, sqlite3** db, std::string* reason);

    // Takes the save for this process: an exclusive advisory lock (flock) on the file, created
    // empty if it is missing, held as long as the returned descriptor stays open. Another game
    // holding the same save makes this fail at once; SQLite's own locks are separate and unaffected.
    // The descriptor must be closed only after SQLite has closed the file (closing any descriptor
    // of a file drops the process's POSIX locks on it). -1 with the reason on failure.
    static int TakeOwnership(const std::string& path, std::string* reason);

    // Renames `path` to "<path>.<why>-YYYYMMDD-HHMMSS" (adding "-N" if the name is taken, never
    // replacing a file) and its "-wal" and "-shm" companions to the same name plus their suffix.
    static bool MoveAside(const std::string& path, std::string* movedTo, std::string* error,
                          const char* why = "corrupt");
};
