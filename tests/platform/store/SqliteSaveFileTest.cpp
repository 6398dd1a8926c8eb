/*
 * Exercises SqliteKeyValueStore::Open against files on disk and pins down which outcome each one
 * gets. A file that is no database, is corrupt, or has a prefs table of the wrong shape is renamed
 * to a save.db.corrupt- name, and an empty save takes its place. A path that cannot be used, a
 * locked save, or another program's database gives null and a message, with nothing moved. A
 * missing or empty file becomes a new save. The tests build the files through WriteBytes or
 * RawDatabase, call Open, then check the folder with MovedAside and ReadBytes.
 */
#include "platform/store/SqliteSaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store/RawDatabase.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened yields an empty string and no error, which the case with no file
// relies on for its snapshot.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names beside the save that start with "save.db.corrupt-".
std::vector<std::string> MovedAside(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind with start position 0 can only match at the front, so this is a prefix test. A
        // moved -wal or -shm companion carries the same prefix and is listed too.
        if (name.rfind("save.db.corrupt-", 0) == 0) names.push_back(name);
    }
    // Directory iteration has no defined order. Sorting puts the bare moved name ahead of the same
    // name with -shm or -wal added, so index 0 is the database itself.
    std::sort(names.begin(), names.end());
    return names;
}

// A healthy save with many rows, so that damage in its middle hits real b-tree pages.
void WriteHealthySave(const std::string& path) {
    RawDatabase raw(path);
    raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)");
    // The recursion yields 1 to 3000, and the printf precision repeats the character 100 times.
    // That is at least 300,000 bytes of values, more than 73 pages of 4096 bytes, so both the cut
    // at half length and the write at page 21 fall among real rows.
    raw.Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO prefs SELECT 'gm_key_' || i, 'string', printf('%.100c', 'v') FROM n");
}

class SqliteSaveFileTest : public RuntimeTest {
protected:
    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string path = dir.file("save.db");
};

TEST_F(SqliteSaveFileTest, DamagedFilesAreMovedAsideAndAFreshSaveStarts) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        std::string reason;  // a part of the logged reason
    };
    const std::vector<Case> cases = {
        {"a text file", [](const std::string& p) { WriteBytes(p, "coins=1200\nposition=garage\n"); },
         "not a database"},
        {"a file of zeros", [](const std::string& p) { WriteBytes(p, std::string(8192, '\0')); },
         "not a database"},
        {"a truncated save",
         [](const std::string& p) {
             WriteHealthySave(p);
             // The first page survives the cut, so the file still reads as a database and the
             // expected reason is damage, not a missing database header.
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         "is damaged ("},
        {"a save with a damaged page",
         [](const std::string& p) {
             WriteHealthySave(p);
             // Opening with both in and out keeps the existing bytes; out alone would empty the
             // file.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // With 4096-byte pages the offset is 81,928, which is 8 bytes into page 21, counting
             // from 1. The 600 bytes end at 82,528, well before the page does at 86,016, so one
             // page is hurt and the file header stays whole.
             f.seekp(4096 * 20 + 8);
             f << std::string(600, '\x5a');
         },
         "is damaged ("},
        {"prefs with other columns",
         [](const std::string& p) {
             RawDatabase(p).Exec("CREATE TABLE prefs (name TEXT PRIMARY KEY, data)");
         },
         "columns are not exactly key, kind and value"},
        {"prefs with an extra column",
         [](const std::string& p) {
             RawDatabase(p).Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value, note TEXT)");
         },
         "columns are not exactly key, kind and value"},
        {"prefs without a primary key",
         [](const std::string& p) { RawDatabase(p).Exec("CREATE TABLE prefs (key TEXT, kind TEXT, value)"); },
         "not a TEXT primary key"},
        {"prefs with an integer key",
         [](const std::string& p) {
             // SQLite treats INTEGER PRIMARY KEY as the rowid and rejects text keys in it, so such
             // a table could not hold names like gm_general_coins.
             RawDatabase(p).Exec("CREATE TABLE prefs (key INTEGER PRIMARY KEY, kind TEXT, value)");
         },
         "not a TEXT primary key"},
        {"prefs with a typed value",
         [](const std::string& p) {
             // A declared NUMERIC type has SQLite convert on write, so the text 007 would be
             // stored as the number 7. An undeclared column keeps what it is given.
             RawDatabase(p).Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value NUMERIC)");
         },
         "column value has a declared type"},
        {"prefs as a view",
         [](const std::string& p) {
             RawDatabase(p).Exec("CREATE VIEW prefs AS SELECT 'k' AS key, 'int' AS kind, 1 AS value");
         },
         "prefs is a view"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string save = caseDir.file("save.db");
        c.make(save);
        const std::string original = ReadBytes(save);
        std::string error;
        {
            // The inner scope closes this store before the save is opened again below, because a
            // save that is still held is refused.
            auto store = SqliteKeyValueStore::Open(save, &error);
            ASSERT_TRUE(store) << error;
            EXPECT_TRUE(store->values().empty());
            store->SetInt("gm_general_coins", 1300);
            store->Commit();
        }
        const auto moved = MovedAside(caseDir.path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(ReadBytes(caseDir.file(moved[0])) == original) << "the moved file differs";
        EXPECT_EQ(CountLogged("moved it to \"" + caseDir.file(moved[0]) + "\""), 1u);
        EXPECT_TRUE(Logged(c.reason)) << logLines().back();

        // The fresh save is a sound save: it reopens without being moved aside again.
        auto store = SqliteKeyValueStore::Open(save, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetInt("gm_general_coins"), 1300);
        EXPECT_EQ(MovedAside(caseDir.path()).size(), 1u);
        EXPECT_EQ(RawDatabase(save).Scalar("PRAGMA integrity_check"), "ok");
    }
}

// SQLite finds the WAL by adding -wal to the database name, so an old one left behind would sit
// beside the fresh save under the very name it looks for.
TEST_F(SqliteSaveFileTest, TheWalAndShmCompanionsFollowTheDamagedFile) {
    WriteBytes(path, "not a save");
    WriteBytes(path + "-wal", "old wal");
    WriteBytes(path + "-shm", "old shm");
    std::string error;
    auto store = SqliteKeyValueStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    const auto moved = MovedAside(dir.path());
    ASSERT_EQ(moved, (std::vector<std::string>{moved[0], moved[0] + "-shm", moved[0] + "-wal"}));
    EXPECT_EQ(ReadBytes(dir.file(moved[0])), "not a save");
    EXPECT_EQ(ReadBytes(dir.file(moved[0] + "-wal")), "old wal");
    // The -shm file is only SQLite's index of the WAL, rebuilt by whoever opens the file, so its
    // bytes are not kept; it moves along so that the fresh save starts without it.
}

TEST_F(SqliteSaveFileTest, MovingAsideNeverReplacesAFile) {
    WriteBytes(path, "damaged");
    // Take every name the next few seconds could produce.
    std::vector<std::string> decoys;
    // Names end in a local time stamp with one-second steps. Taking now, now + 1 and now + 2 keeps
    // the first choice occupied as long as Open runs within that window, so it has to find another
    // name.
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < 3; ++s) {
        const std::time_t t = now + s;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        decoys.push_back(path + ".corrupt-" + stamp);
        WriteBytes(decoys.back(), "decoy " + std::to_string(s));
    }
    std::string error;
    auto store = SqliteKeyValueStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ReadBytes(decoys[s]), "decoy " + std::to_string(s));
    const auto moved = MovedAside(dir.path());
    ASSERT_EQ(moved.size(), 4u);
    int holding = 0;
    for (auto& name : moved) holding += ReadBytes(dir.file(name)) == "damaged";
    EXPECT_EQ(holding, 1);
}

TEST_F(SqliteSaveFileTest, AnUnopenableSaveGivesNullAndAMessage) {
    struct Case {
        std::string name;
        std::string path;
        std::string reason;
    };
    WriteBytes(dir.file("plain-file"), "x");
    fs::create_directories(dir.path() / "folder-in-the-way");
    std::vector<Case> cases = {
        {"a path under a regular file", dir.file("plain-file") + "/haulroad/save.db", "cannot be created"},
        {"a folder in the way", dir.file("folder-in-the-way"), "is a folder"},
        {"no path", "", "no path"},
    };
    // Root ignores permission bits, so these cases only mean something for an ordinary user.
    if (geteuid() != 0) {
        fs::create_directories(dir.path() / "locked");
        // Mode 0500 lets the owner list and enter the folder but create nothing in it. The first
        // case fails on the folder itself, the second on making sub inside it.
        chmod(dir.file("locked").c_str(), 0500);
        WriteBytes(dir.file("read-only.db"), "");
        chmod(dir.file("read-only.db").c_str(), 0400);
        cases.push_back({"a folder that is not writable", dir.file("locked") + "/save.db", "not writable"});
        cases.push_back(
            {"a folder that cannot be made", dir.file("locked") + "/sub/save.db", "cannot be created"});
        cases.push_back({"a read-only file", dir.file("read-only.db"), "cannot be read and written"});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto store = SqliteKeyValueStore::Open(c.path, &error);
        EXPECT_FALSE(store);
        EXPECT_NE(error.find("Cannot open the save store \"" + c.path + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder-in-the-way"));
    EXPECT_EQ(ReadBytes(dir.file("plain-file")), "x");
    EXPECT_TRUE(MovedAside(dir.path()).empty());
    // Gives the owner full access back. Under root the folder was never made, and the call just
    // fails without effect.
    chmod(dir.file("locked").c_str(), 0700);
}

TEST_F(SqliteSaveFileTest, ALockedSaveIsNotMistakenForADamagedOne) {
    {
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("gm_general_coins", 4000);
    }
    RawDatabase other(path);
    // In WAL mode BEGIN EXCLUSIVE still admits readers. The exclusive locking mode shuts other
    // connections out, so Open meets a busy database, which must not be read as corruption.
    ASSERT_EQ(other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"), SQLITE_OK) << other.error();
    std::string error;
    EXPECT_FALSE(SqliteKeyValueStore::Open(path, &error));
    EXPECT_NE(error.find("another program holds a lock on it (database is locked)"), std::string::npos) << error;
    EXPECT_TRUE(MovedAside(dir.path()).empty());
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
}

// Two games on one save would each keep their own memory and overwrite each other's writes; the
// second is refused at its start, and the save is free again once the first has closed.
TEST_F(SqliteSaveFileTest, ASaveAnotherGameHoldsIsRefusedUntilItCloses) {
    std::string error;
    auto first = SqliteKeyValueStore::Open(path, &error);
    ASSERT_TRUE(first) << error;
    first->SetInt("gm_general_coins", 900);
    first->Commit();
    EXPECT_FALSE(SqliteKeyValueStore::Open(path, &error));
    EXPECT_NE(error.find("Cannot open the save store \"" + path + "\": another running game is using it"),
              std::string::npos)
        << error;
    // The refused attempt must not disturb the holder: its next write still goes through, and a
    // pending count of 0 shows nothing is left queued.
    first->SetInt("gm_general_coins", 800);
    first->Commit();
    EXPECT_EQ(first->pendingCount(), 0u);
    first.reset();
    auto second = SqliteKeyValueStore::Open(path, &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->GetInt("gm_general_coins"), 800);
    EXPECT_TRUE(MovedAside(dir.path()).empty());
}

// A file that holds anything but a save is not given a prefs table; an empty file or no file is a
// new save.
TEST_F(SqliteSaveFileTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"tables of another program",
         [](const std::string& p) {
             RawDatabase(p).Exec("CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); "
                                 "CREATE TABLE orders (id INTEGER, user INTEGER); INSERT INTO users VALUES (1, 'ann')");
         },
         true},
        {"a view only", [](const std::string& p) { RawDatabase(p).Exec("CREATE VIEW numbers AS SELECT 1 AS n"); },
         true},
        {"an empty file", [](const std::string& p) { WriteBytes(p, ""); }, false},
        {"no file", [](const std::string&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string save = caseDir.file("save.db");
        c.make(save);
        const std::string before = ReadBytes(save);
        std::string error;
        auto store = SqliteKeyValueStore::Open(save, &error);
        EXPECT_TRUE(MovedAside(caseDir.path()).empty());
        if (!c.refused) {
            ASSERT_TRUE(store) << error;
            store->SetInt("gm_general_coins", 1300);
            // No Commit comes first, so the write reaches the file through closing the store.
            store.reset();
            EXPECT_EQ(RawDatabase(save).Scalar("SELECT value FROM prefs WHERE key = 'gm_general_coins'"), "1300");
            continue;
        }
        EXPECT_FALSE(store);
        EXPECT_NE(error.find("Cannot open the save store \"" + save + "\": it is another program's database"),
                  std::string::npos)
            << error;
        // Compared before RawDatabase opens the file again. Even a switch of journal mode would
        // show, since SQLite records WAL in the file header.
        EXPECT_TRUE(ReadBytes(save) == before) << "the file was changed";
        EXPECT_EQ(RawDatabase(save).Scalar("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'"), "0");
    }
}

TEST_F(SqliteSaveFileTest, MissingFoldersAreCreated) {
    const std::string deep = dir.file("a/b/c/save.db");
    std::string error;
    auto store = SqliteKeyValueStore::Open(deep, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(store->path(), deep);
}

}  // namespace
