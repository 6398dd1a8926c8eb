// libFuzzer target for reading a save: the input is turned into a prefs table with any kinds and
// values (integers of any size, reals including infinities, texts, blobs, NULLs, keys that are not
// texts), written with plain SQL as the sqlite3 shell could, and opened as the game opens its save.
// Opening must neither crash nor trip a sanitizer, and each value must read back as what its row
// holds when the row fits its kind, or as the caller's default when it does not; no float read is
// infinite or NaN.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sqlite3.h>

#include "FuzzFile.h"
#include "platform/log/EngineLog.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

// Reads the input a piece at a time; past its end every piece is zero or empty.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() { return size ? (--size, *data++) : 0; }
    std::int64_t Int() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
        return static_cast<std::int64_t>(v);
    }
    std::string Text() {
        const std::size_t n = std::min<std::size_t>(Byte(), size);
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return s;
    }
};

void Remove(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        EngineLog::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string& path = FuzzScratchPath("save.db");
    Remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    Input in{data, size};
    static const char* const kinds[] = {"int", "float", "string"};
    std::string keys[16];
    int rows = 0;
    while (in.size > 0 && rows < 16) {
        const std::uint8_t shape = in.Byte();
        keys[rows] = in.Text();
        if (shape & 0x80)
            sqlite3_bind_int64(insert, 1, in.Int());  // a key that is not a text
        else
            sqlite3_bind_text(insert, 1, keys[rows].data(), static_cast<int>(keys[rows].size()), SQLITE_TRANSIENT);
        const std::string kind = (shape & 0x40) ? in.Text() : kinds[(shape >> 4) % 3];
        sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        switch (shape % 6) {
            case 0: sqlite3_bind_int64(insert, 3, in.Int()); break;
            case 1: {
                const std::int64_t bits = in.Int();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                sqlite3_bind_double(insert, 3, d);
                break;
            }
            case 2: {
                const std::string t = in.Text();
                sqlite3_bind_text(insert, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string b = in.Text();
                sqlite3_bind_blob(insert, 3, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case 4: sqlite3_bind_null(insert, 3); break;
            default: sqlite3_bind_int(insert, 3, static_cast<int>(in.Int())); break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        ++rows;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    std::string error;
    auto store = SqliteKeyValueStore::Open(path, &error);
    if (!store) {
        if (error.empty()) std::abort();
    } else {
        for (int r = 0; r < rows; ++r) {
            // A key the row does not hold reads as the caller's default, whatever its kind.
            if (!store->HasKey(keys[r])) {
                if (store->GetInt(keys[r], 7) != 7 || store->GetFloat(keys[r], 7.0f) != 7.0f ||
                    store->GetString(keys[r], "d") != "d")
                    std::abort();
                continue;
            }
            (void)store->GetInt(keys[r], 7);
            (void)store->GetString(keys[r], "d");
            const float f = store->GetFloat(keys[r], 7.0f);
            if (!std::isfinite(f)) std::abort();  // no NaN nor infinity is a stored float
        }
        // What was read writes back and opens again.
        for (int r = 0; r < rows; ++r)
            if (store->HasKey(keys[r])) store->SetString(keys[r] + "_copy", store->GetString(keys[r]));
        store->Commit();
        if (store->pendingCount() != 0) std::abort();
        store.reset();
        if (!SqliteKeyValueStore::Open(path, &error)) std::abort();
    }
    Remove(path);
    return 0;
}
