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

    // Opens `path` (creating an empty save if it is missing) in WAL mode with the prefs table in place
    // and proven writable. Damaged: the file is not a database, fails the integrity check or holds a
    // prefs table of another shape, and nothing was changed in it. Failed: any other error (locked,
    // read-only, out of memory), which never means the file is bad. `db` is set only when Opened.
    static Outcome OpenVetted(const std::string& path, sqlite3** db, std::string* reason);

    // Renames `path` to "<path>.corrupt-YYYYMMDD-HHMMSS" (adding "-N" if the name is taken, never
    // replacing a file) and its "-wal" and "-shm" companions to the same name plus their suffix.
    static bool MoveAside(const std::string& path, std::string* movedTo, std::string* error);
};
