/*
 * Checks a key-value store kept in an SQLite file, mostly by writing through the store, closing it
 * and then reading the same path back. The way back is either a second store, which shows what the
 * next run of the game would load, or a plain RawDatabase connection, which shows what is really
 * in the file. Tests that need a closed file keep the store in an inner block, since its
 * destructor closes it. Others hold both connections open at once, to see when a commit becomes
 * visible or to take the write lock away from the store. The full-disk test runs its store in a
 * child process, and the version and path tests need no open store.
 */
#include "platform/store/SqliteKeyValueStore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/store/RawDatabase.h"
#include "support/TestRuntime.h"

namespace {

using Value = MemoryKeyValueStore::Value;

class SqliteKeyValueStoreTest : public RuntimeTest {
protected:
    // A failed open is recorded here but still hands back null, so a caller that goes on to use
    // the store asserts on it first.
    std::unique_ptr<SqliteKeyValueStore> OpenStore() {
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it. OpenStore reads this member at each
    // call, which lets a test point it at another file.
    std::string path = dir.file("save.db");
};

// What a reopened store holds for `key`: nothing, or the value of the kind it holds.
std::optional<Value> Read(const KeyValueStore& s, std::string_view key) {
    // Has to come first: for a missing key the getters answer their defaults, which would look
    // like a kind that differs.
    if (!s.HasKey(key)) return std::nullopt;
    // Each getter answers its default when the kind differs, so two defaults tell the kind apart.
    if (s.GetInt(key, 1) == s.GetInt(key, 2)) return s.GetInt(key);
    // A stored "a" is still recognised: both calls then answer "a", whereas a key of another kind
    // gives "a" and then "b".
    if (s.GetString(key, "a") == s.GetString(key, "b")) return s.GetString(key);
    // What is neither int nor string is taken as a float without a further check.
    return s.GetFloat(key);
}

// The kind counts as part of the value, so the int 5, the float 5 and the string "5" all differ.
// Comparing the index first also means std::get below cannot throw.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0;  // bit for bit: -0 stays -0, infinities stay
    }
    // Ints and strings need no special care: std::string compares its full length, so text after
    // an embedded nul counts too.
    return a == b;
}

TEST_F(SqliteKeyValueStoreTest, ValuesOfEveryKindSurviveReopening) {
    const std::string big(200000, 'x');
    // The strings with a nul inside are built with an explicit length, because construction from a
    // plain literal would stop at the nul. For the key that is 3 + 1 + 8 = 12 bytes. The empty key
    // is a valid key like the others.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"gm_general_coins", 1200},
        {"int_min", INT_MIN},
        {"int_max", INT_MAX},
        {"minus_one", -1},
        {"gm_settings_scale", 0.75f},
        {"tenth", 0.1f},
        {"negative_zero", -0.0f},
        {"float_max", FLT_MAX},
        {"float_denormal", std::numeric_limits<float>::denorm_min()},
        {"gm_general_position", std::string("forest")},
        {"empty", std::string()},
        {"quotes", std::string("it's \"quoted\"'); DROP TABLE prefs; --")},
        {"utf8", std::string("Grüße, 貨物 🚚")},
        {"nul", std::string("a\0b", 3)},
        {"lines", std::string("one\ntwo\r\n")},
        {"big", big},
        {"it's a key; DROP TABLE prefs", 7},
        {std::string("key\0with nul", 12), 8},
        {"", 9},
    };
    {
        // This store lives in its own block so that it is closed before the next one opens; the
        // values checked below then come from the file and not from the first store's memory.
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (auto& [key, value] : cases) {
            if (auto* i = std::get_if<int>(&value))
                store->SetInt(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                store->SetFloat(key, *f);
            else
                store->SetString(key, std::get<std::string>(value));
        }
        store->Commit();
        // Nothing is left queued, so it was this commit that wrote the values and not the closing
        // of the store.
        EXPECT_EQ(store->pendingCount(), 0u);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // Equal sizes show that no two keys were merged and that the store added no row of its own.
    EXPECT_EQ(store->values().size(), cases.size());
    for (auto& [key, value] : cases) {
        SCOPED_TRACE("key " + key);
        const auto read = Read(*store, key);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(SameValue(*read, value));
    }
    // Odd but valid values must load without a warning. The front() call is evaluated only if the
    // check fails, when there is a line to show.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(SqliteKeyValueStoreTest, MissingKeysReadAsTheDefaultAndAreNeverCreated) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // The one key really set, so that the file has exactly one row to find at the end.
        store->SetInt("present", 1);
        EXPECT_FALSE(store->HasKey("gm_general_coins"));
        EXPECT_EQ(store->GetInt("gm_general_coins", 1200), 1200);
        EXPECT_EQ(store->GetFloat("gm_settings_scale", 0.75f), 0.75f);
        EXPECT_EQ(store->GetString("gm_general_position", "garage"), "garage");
        // A key of another kind reads as the default too, without changing it.
        EXPECT_EQ(store->GetString("present", "none"), "none");
        // Asked again after the gets, because a getter that stored its default would make the key
        // exist from then on.
        EXPECT_FALSE(store->HasKey("gm_general_coins"));
        store->Commit();
    }
    RawDatabase raw(path);
    // Read from the file itself, where a stray default would show as a second row.
    EXPECT_EQ(raw.Rows("SELECT key FROM prefs"), (std::vector<std::vector<std::string>>{{"present"}}));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("present"), 1);
    EXPECT_EQ(store->values().size(), 1u);
}

TEST_F(SqliteKeyValueStoreTest, ASetReplacesTheValueAndTheKind) {
    struct Step {
        std::function<void(KeyValueStore&)> set;
        std::vector<std::string> row;  // kind, typeof(value), value
        Value expected;
    };
    // The steps share one file, so each one meets the row left by the step before: int, then
    // string, float, int and string again. Their order is what makes the kind change every time.
    const std::vector<Step> steps = {
        {[](KeyValueStore& s) { s.SetInt("k", 5); }, {"int", "integer", "5"}, 5},
        {[](KeyValueStore& s) { s.SetString("k", "5"); }, {"string", "text", "5"}, std::string("5")},
        {[](KeyValueStore& s) { s.SetFloat("k", 2.5f); }, {"float", "real", "2.5"}, 2.5f},
        {[](KeyValueStore& s) { s.SetInt("k", -3); }, {"int", "integer", "-3"}, -3},
        // Several sets within one frame: the last one is what the commit writes.
        {[](KeyValueStore& s) {
             s.SetInt("k", 1);
             s.SetString("k", "last");
         },
         {"string", "text", "last"},
         std::string("last")},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            steps[i].set(*store);
            store->Commit();
        }
        RawDatabase raw(path);
        // typeof tells the integer 5 from the text "5", which look alike once Rows has turned them
        // into strings.
        EXPECT_EQ(raw.Rows("SELECT kind, typeof(value), value FROM prefs WHERE key = 'k'"),
                  (std::vector<std::vector<std::string>>{steps[i].row}));
        // The old row was replaced; a second row for the same key would make this 2.
        EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "1");
        auto store = OpenStore();
        ASSERT_TRUE(store);
        const auto read = Read(*store, "k");
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(SameValue(*read, steps[i].expected));
    }
}

TEST_F(SqliteKeyValueStoreTest, TheFileHasTheDocumentedShape) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("gm_general_coins", 1200);
        store->SetFloat("gm_settings_music", 0.5f);
        store->SetString("gm_general_position", "garage");
        store->Commit();
        // Looked at while the game still runs, as a player with the sqlite3 shell would.
        RawDatabase raw(path);
        // WAL mode is recorded in the database file, so a second connection sees it without having
        // set it.
        EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
        // The value column has no declared type on purpose of the format: SQLite then converts
        // nothing on insert, and the text "5" stays text. A pk of 1 marks the primary key column,
        // 0 the others.
        EXPECT_EQ(raw.Rows("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid"),
                  (std::vector<std::vector<std::string>>{
                      {"key", "TEXT", "1"}, {"kind", "TEXT", "0"}, {"value", "", "0"}}));
        // 0.5 is exact in binary, so it prints the same after widening from float to double; 0.1f
        // would not print as 0.1.
        EXPECT_EQ(raw.Rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
                  (std::vector<std::vector<std::string>>{{"gm_general_coins", "int", "integer", "1200"},
                                                         {"gm_general_position", "string", "text", "garage"},
                                                         {"gm_settings_music", "float", "real", "0.5"}}));
        EXPECT_EQ(raw.Scalar("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'"), "prefs");
    }
    // Opened after both earlier connections are gone, so this looks at the file as a finished game
    // leaves it.
    RawDatabase raw(path);
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
}

TEST_F(SqliteKeyValueStoreTest, EditedRowsLoadAndRowsThatDoNotFitTheirKindAreSkippedWithAWarning) {
    struct Row {
        // Both kind and value are pasted into the INSERT as they stand. The kind therefore carries
        // its own quotes, and a value may be an expression such as 0.0/0.0 for SQLite to work out.
        std::string key, kind, value;  // value as an SQL literal
        std::optional<Value> loaded;   // nullopt: skipped with a warning
    };
    // An int must be stored as an integer within 32 bits, so 5000000000 is out. A float may be
    // stored as an integer or a real but must be finite and fit a float, so 1e300 is out while
    // 1e-400 simply becomes 0. A string must be text within the size limit: hex writes two digits
    // a byte, so 524288 bytes give 1048576 characters, exactly the limit, and 524289 give two too
    // many.
    const std::vector<Row> rows = {
        {"int", "'int'", "42", 42},
        {"float", "'float'", "0.25", 0.25f},
        {"float_written_as_integer", "'float'", "3", 3.0f},
        {"string", "'string'", "'text'", std::string("text")},
        {"int_as_real", "'int'", "1.5", std::nullopt},
        {"int_as_text", "'int'", "'12'", std::nullopt},
        {"int_beyond_32_bits", "'int'", "5000000000", std::nullopt},
        {"float_as_text", "'float'", "'0.5'", std::nullopt},
        {"float_beyond_range", "'float'", "1e300", std::nullopt},
        {"string_as_integer", "'string'", "7", std::nullopt},
        {"string_as_blob", "'string'", "x'414243'", std::nullopt},
        {"null_value", "'int'", "NULL", std::nullopt},
        {"unknown_kind", "'bool'", "1", std::nullopt},
        {"kind_in_capitals", "'INT'", "1", std::nullopt},
        // Absurd sizes: a number of any size, a string of megabytes (hex of a zeroblob is its
        // size twice over in '0's); a string of exactly the limit still loads.
        {"int_of_any_size", "'int'", "123456789012345678901234567890", std::nullopt},
        {"int_of_any_size_below", "'int'", "-123456789012345678901234567890", std::nullopt},
        {"int_beyond_64_bits_as_text", "'int'", "'123456789012345678901234567890'", std::nullopt},
        {"int_of_infinity", "'int'", "1e400", std::nullopt},
        {"float_of_any_size", "'float'", "123456789012345678901234567890e10", std::nullopt},
        // SQLite keeps 1e400 as an infinity, and a NaN (0.0/0.0 in SQL) as NULL.
        {"float_of_infinity", "'float'", "1e400", std::nullopt},
        {"float_of_minus_infinity", "'float'", "-1e400", std::nullopt},
        {"float_nan", "'float'", "0.0/0.0", std::nullopt},
        {"float_nan_as_text", "'float'", "'NaN'", std::nullopt},
        {"float_smallest", "'float'", "1e-400", 0.0f},
        {"string_of_a_megabyte_and_more", "'string'", "hex(zeroblob(524289))", std::nullopt},
        {"string_at_the_limit", "'string'", "hex(zeroblob(524288))",
         std::string(SqliteKeyValueStore::kMaxStringBytes, '0')},
    };
    {
        // Opened and closed only to create the prefs table that the raw inserts need.
        auto store = OpenStore();
        ASSERT_TRUE(store);
    }
    {
        RawDatabase raw(path);
        for (auto& r : rows)
            ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES ('" + r.key + "', " + r.kind + ", " + r.value + ")"),
                      SQLITE_OK)
                << raw.error();
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (auto& r : rows) {
        SCOPED_TRACE("row " + r.key);
        const auto read = Read(*store, r.key);
        if (r.loaded) {
            ASSERT_TRUE(read.has_value());
            EXPECT_TRUE(SameValue(*read, *r.loaded));
            // The quotes around the key matter: without them, "int" would also match the warnings
            // about "int_as_real" and its like.
            EXPECT_FALSE(Logged("\"" + r.key + "\""));
        } else {
            EXPECT_FALSE(read.has_value());
            // One warning for each skipped row, as only the second opening finds these rows in the
            // file.
            EXPECT_EQ(CountLogged("skipped the row \"" + r.key + "\""), 1u);
        }
    }
    // A skipped row stays in the file for the player to mend; the game's next set replaces it.
    store->SetInt("unknown_kind", 2);
    store->Commit();
    RawDatabase raw(path);
    // The total is unchanged: the skipped rows are all still there, and the set above replaced its
    // row instead of adding one.
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), std::to_string(rows.size()));
    EXPECT_EQ(raw.Scalar("SELECT kind || ':' || value FROM prefs WHERE key = 'unknown_kind'"), "int:2");
}

TEST_F(SqliteKeyValueStoreTest, ARowWithAnAbsurdlyLongKeyIsSkippedWithAWarning) {
    // The temporary store is destroyed within this statement, leaving a closed file with an empty
    // table.
    ASSERT_TRUE(OpenStore());
    // One byte over the limit and exactly at it, to pin down that the limit itself is still
    // allowed.
    const std::string longKey(SqliteKeyValueStore::kMaxKeyBytes + 1, 'k');
    const std::string longestKey(SqliteKeyValueStore::kMaxKeyBytes, 'k');
    {
        RawDatabase raw(path);
        ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES ('" + longKey + "', 'int', 1), ('" + longestKey + "', 'int', 2)"),
                  SQLITE_OK);
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey(longKey));
    EXPECT_EQ(store->GetInt(longestKey), 2);
    // The warning gives the length of the key in place of the key itself.
    EXPECT_EQ(CountLogged("skipped a row whose key is " + std::to_string(longKey.size()) + " bytes long"), 1u);
}

TEST(SqliteKeyValueStoreVersion, ANewerVersionIsOneWithAGreaterNumberInTheFirstPartThatDiffers) {
    struct Case {
        const char* stored;
        const char* running;
        bool newer;
    };
    for (const Case& c : std::vector<Case>{{"0.2.0", "0.1.0", true},
                                           {"0.10.0", "0.9.0", true},  // numbers, not text
                                           {"1", "0.9.9", true},
                                           {"0.1.0.1", "0.1.0", true},
                                           {"0.1.0", "0.1.0", false},
                                           {"0.1", "0.1.0", false},
                                           {"0.0.9", "0.1.0", false},
                                           {"", "0.1.0", false},
                                           {"9.x", "0.1.0", false},
                                           {"9.", "0.1.0", false},
                                           {"-9", "0.1.0", false},
                                           // Parts of any length: a number past 64 bits is
                                           // newer still, leading zeros change nothing.
                                           {"99999999999999999999999.0", "0.1.0", true},
                                           {"0.99999999999999999999999", "0.1.0", true},
                                           {"0.1.99999999999999999999998", "0.1.99999999999999999999999", false},
                                           {"0.1.100000000000000000000000", "0.1.99999999999999999999999", true},
                                           {"000.0002.0", "0.1.0", true},
                                           {"0.01", "0.1.0", false},
                                           {"0.00", "0.0", false},
                                           {"0.2.0", "dev", false}})
        EXPECT_EQ(SqliteKeyValueStore::IsNewerVersion(c.stored, c.running), c.newer)
            << c.stored << " against " << c.running;
}

TEST_F(SqliteKeyValueStoreTest, ASaveFromANewerVersionIsKeptAsideUntouchedAndAFreshOneStarted) {
    struct Case {
        std::string version;
        bool keptAside;
    };
    for (const Case& c : std::vector<Case>{{"999.0", true},
                                           {"123456789012345678901234567890.0", true},
                                           {HAULROAD_VERSION, false},
                                           {"0.0.1", false}}) {
        SCOPED_TRACE(c.version);
        TempDir folder;
        // Each case gets a folder of its own, so a file set aside in one round is not counted in
        // the next.
        path = folder.file("save.db");
        {
            auto store = OpenStore();
            // The version is planted as an ordinary value; it takes effect when the file is next
            // opened.
            store->SetString(SqliteKeyValueStore::kVersionKey, c.version);
            store->SetInt("gm_general_coins", 12345);
            store->Commit();
        }
        // The rows as they were before the reopening, to compare with the file set aside.
        std::vector<std::pair<std::string, std::string>> before;
        {
            RawDatabase raw(path);
            for (auto& row : raw.Rows("SELECT key, value FROM prefs ORDER BY key")) before.emplace_back(row[0], row[1]);
        }
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // Written after the reopening, so that a store still attached to the old file would change
        // its coins from 12345 and fail the last comparison.
        store->SetInt("gm_general_coins", 1);
        store->Commit();
        std::vector<std::string> aside;
        // SQLite may leave -wal and -shm files beside a database; leaving them out makes one save
        // count once.
        for (auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind("save.db.newer-", 0) == 0 &&
                e.path().filename().string().find("-wal") == std::string::npos &&
                e.path().filename().string().find("-shm") == std::string::npos)
                aside.push_back(e.path().string());
        if (!c.keptAside) {
            EXPECT_TRUE(aside.empty());
            // An accepted save keeps the version it had: opening it and committing other keys does
            // not update that row.
            EXPECT_EQ(store->GetString(SqliteKeyValueStore::kVersionKey), c.version);
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_FALSE(store->HasKey("gm_general_coins") && store->GetInt("gm_general_coins") == 12345);
        // The fresh save starts without a version, and the store does not add one by itself.
        EXPECT_FALSE(store->HasKey(SqliteKeyValueStore::kVersionKey));
        EXPECT_EQ(CountLogged("was written by version " + c.version + ", newer than this game"), 1u);
        RawDatabase raw(aside[0]);
        std::vector<std::pair<std::string, std::string>> after;
        for (auto& row : raw.Rows("SELECT key, value FROM prefs ORDER BY key")) after.emplace_back(row[0], row[1]);
        EXPECT_EQ(after, before);
    }
}

TEST_F(SqliteKeyValueStoreTest, SetsReachTheFileAtTheCommitAndAnIdleCommitWritesNothing) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    RawDatabase raw(path);
    // data_version changes for a connection when a different connection has committed. This one
    // only reads, so a new number means the store wrote. The numbers compare only within one
    // connection, so raw stays open for the whole test.
    const std::string version = raw.Scalar("PRAGMA data_version");

    store->SetInt("a", 1);
    store->SetInt("b", 2);
    EXPECT_EQ(store->GetInt("a"), 1);  // memory answers at once
    EXPECT_EQ(store->pendingCount(), 2u);
    // The sets are in memory and queued, but the file has neither of them yet.
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "0");
    EXPECT_EQ(raw.Scalar("PRAGMA data_version"), version);

    store->Commit();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "2");
    const std::string committed = raw.Scalar("PRAGMA data_version");
    EXPECT_NE(committed, version);

    // With nothing queued a commit must not touch the file, since a game that commits every frame
    // is mostly idle.
    for (int i = 0; i < 10; ++i) store->Commit();
    EXPECT_EQ(raw.Scalar("PRAGMA data_version"), committed);
}

TEST_F(SqliteKeyValueStoreTest, ClosingTheStoreCommitsWhatIsQueued) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // No Commit follows: the destructor at the end of the block has to write this.
        store->SetString("gm_general_position", "forest");
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("gm_general_position"), "forest");
}

// Closing is the last chance for queued values: a lock held past it loses them, and Close says so
// (the program turns that into a message and a failed exit) instead of ending as if all was saved.
TEST_F(SqliteKeyValueStoreTest, ClosingWhileAnotherWriterHoldsTheLockReportsTheLostValues) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("gm_general_coins", 1500);
    // This value is safely in the file before the lock is taken, and is the one that must still be
    // there afterwards.
    store->Commit();
    RawDatabase other(path);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, and holds
    // it until the ROLLBACK.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store->SetInt("gm_general_coins", 1400);
    store->SetString("gm_general_position", "forest");
    std::string error;
    EXPECT_FALSE(store->Close(&error));
    // The two lost values are the changed coins and the new position; the coins count although an
    // older value is saved.
    EXPECT_NE(error.find("lost 2 unsaved value(s) on closing \"" + path + "\""), std::string::npos) << error;
    EXPECT_TRUE(store->Close(&error));  // closed already: nothing more to lose or say
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'gm_general_coins'"), "1500");

    // Without the lock, Close writes what is queued and succeeds.
    store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("gm_general_coins", 1300);
    EXPECT_TRUE(store->Close(&error)) << error;
    // The connection opened earlier sees the new value, because each query outside a transaction
    // reads the latest commit.
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'gm_general_coins'"), "1300");
}

TEST_F(SqliteKeyValueStoreTest, AFailedCommitLogsOnceKeepsTheWritesAndSucceedsLater) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    RawDatabase other(path);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock

    store->SetInt("gm_general_coins", 1500);
    // Five failed commits for one queued value, yet only one error line, so a lasting failure does
    // not fill the log frame by frame.
    for (int frame = 0; frame < 5; ++frame) store->Commit();
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_EQ(store->GetInt("gm_general_coins"), 1500);
    EXPECT_EQ(CountLogged("cannot write 1 value(s)"), 1u);

    // A set made while commits are failing joins the queue beside the earlier one. The commit
    // after it is the sixth failure, which the message below counts.
    store->SetInt("gm_general_skips", 3);
    store->Commit();
    EXPECT_EQ(store->pendingCount(), 2u);

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    store->Commit();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_TRUE(Logged("saved again after 6 failed commit(s)"));
    // One successful commit writes both values, the one from before the first failure and the one
    // added during it.
    EXPECT_EQ(
        other.Rows("SELECT key, value FROM prefs ORDER BY key"),
        (std::vector<std::vector<std::string>>{{"gm_general_coins", "1500"}, {"gm_general_skips", "3"}}));
}

// A full disk, made real with a file-size limit in a child process: the commit fails with an error
// and no crash, the values stay queued and in memory, and the retry after space returns saves them.
TEST_F(SqliteKeyValueStoreTest, ACommitOnAFullDiskFailsCleanlyAndIsRetried) {
    // The size limit applies to a whole process, so only the child is put under it. No store is
    // open at the fork, as an SQLite connection must not be carried across one. The child reports
    // through its exit code, a different one for each check, because a failed test assertion there
    // would not reach the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit; ignored, the
        // write fails with an error that SQLite can return.
        signal(SIGXFSZ, SIG_IGN);
        int errors = 0;
        EngineLog::SetCapture([&](LogSeverity s, std::string_view) { errors += s == LogSeverity::Error; });
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, &error);
        if (!store) _exit(10);
        // A first small commit must succeed, so that the files exist and have real sizes to set
        // the limit from.
        store->SetString("small", "x");
        store->Commit();
        if (store->pendingCount() != 0) _exit(11);
        struct stat db {
        }, wal{};
        stat(path.c_str(), &db);
        stat((path + "-wal").c_str(), &wal);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The limit is the larger of the two current sizes, so neither file can grow beyond that.
        // Only the soft limit is lowered: an ordinary process could not raise the hard one again.
        const rlimit full{static_cast<rlim_t>(std::max(db.st_size, wal.st_size)), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        store->SetString("big", std::string(1 << 20, 'b'));
        store->Commit();
        // The second failure checks that the value is still queued and that the error is not
        // logged twice.
        store->Commit();
        if (store->pendingCount() != 1 || errors != 1) _exit(12);
        if (store->GetString("big").size() != (1u << 20)) _exit(13);
        // Puts the old soft limit back, which stands for space becoming free again.
        setrlimit(RLIMIT_FSIZE, &limit);
        store->Commit();
        if (store->pendingCount() != 0) _exit(14);
        // _exit runs no destructors, so what the parent finds was written by the commits above and
        // not by closing the store.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    RawDatabase raw(path);
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw.Scalar("SELECT length(value) FROM prefs WHERE key = 'big'"), std::to_string(1 << 20));
}

TEST(SqliteKeyValueStorePath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    // XDG_DATA_HOME is used only when it holds an absolute path; empty, unset or relative, it
    // gives way to .local/share under HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/haulroad/save.db"},
        {"", "/home/p", "/home/p/.local/share/haulroad/save.db"},
        {nullptr, "/home/p", "/home/p/.local/share/haulroad/save.db"},
        {"relative/data", "/home/p", "/home/p/.local/share/haulroad/save.db"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because the pointers from getenv may stop being valid once setenv
    // changes the variable. nullopt keeps an unset variable apart from an empty one.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    for (auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(SqliteKeyValueStore::DefaultStorePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one, with a variable that was unset removed again.
    if (savedXdg)
        setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome)
        setenv("HOME", savedHome->c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
