/*
 * Checks the text form in which cargo is stored: JSON records, each closed by a semicolon. The
 * first tests pin the exact output and the write-then-read round trip. The later ones feed
 * hand-made strings to the reader and check the three parts of its result: the records it kept,
 * the errors for the pieces it skipped, and the count of pieces left unread. The last test drives
 * the same reader with randomly damaged input. The tests share no state beyond one constant
 * record.
 */
#include <random>

#include <gtest/gtest.h>

#include "location/CargoFormat.h"

namespace {

// Compared character for character with the writer's output, so member order, the absence of
// spaces and the ".0" on whole numbers are all part of the format.
const char* kTutorialRecord =
    R"({"name":"Logs","position":{"x":-0.78,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})";

TEST(CargoFormatTest, WritesTheCompactFormWithShortestFloats) {
    const Cargo logs("Logs", {-0.78f, 1.665f, -0.1f}, math::Identity());
    EXPECT_EQ(CargoFormat::WriteRecord(logs), kTutorialRecord);
    EXPECT_EQ(CargoFormat::Write({}), "");
    // WriteRecord gives the bare record and Write adds the semicolon, after the last record too;
    // the reader relies on that closing one.
    EXPECT_EQ(CargoFormat::Write({logs, logs}), std::string(kTutorialRecord) + ";" + kTutorialRecord + ";");
}

TEST(CargoFormatTest, EveryFloatReadsBackBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
    std::vector<Cargo> cargo;
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = glm::normalize(Quaternion(any(rng), any(rng), any(rng), any(rng)));
        // The scales spread the exponents: y stays within 0.001 of zero while z reaches a thousand
        // million, so a fixed number of decimals would lose bits.
        cargo.emplace_back(i % 2 ? "Planks" : "Ore", Vector3(any(rng), any(rng) * 1e-6f, any(rng) * 1e6f), q);
    }
    auto read = CargoFormat::Read(CargoFormat::Write(cargo));
    ASSERT_TRUE(read.errors.empty());
    ASSERT_EQ(read.records.size(), cargo.size());
    for (size_t i = 0; i < cargo.size(); ++i) {
        EXPECT_EQ(read.records[i].name, cargo[i].name);
        EXPECT_EQ(read.records[i].position, cargo[i].position);
        // Exact equality also means that reading must not shift an already normalised rotation by
        // even one bit.
        EXPECT_EQ(read.records[i].rotation, cargo[i].rotation);
    }
}

TEST(CargoFormatTest, OnlyPiecesFollowedBySemicolonsAreRecords) {
    const std::string r = kTutorialRecord;
    struct Case {
        std::string value;
        // Expected count of complete pieces. Text after the last semicolon is dropped without an
        // error, so three records with only two semicolons give 2.
        size_t records;
    } cases[] = {
        {"", 0},
        {r + ";" + r + ";" + r + ";", 3},
        {r + ";" + r + ";" + r, 2},
        {r + ";garbage after the last", 1},
        {R"({"rotation":{"w":1.0,"z":0,"y":0,"x":0},"position":{"z":1,"y":2,"x":3},"name":"Coal"};)", 1},
    };
    for (const auto& c : cases) {
        auto read = CargoFormat::Read(c.value);
        EXPECT_EQ(read.records.size(), c.records) << c.value;
        EXPECT_TRUE(read.errors.empty()) << c.value;
    }
}

TEST(CargoFormatTest, BadRecordsAreSkippedAndNamedWhileTheRestLoads) {
    const std::string good = kTutorialRecord;
    // Each piece breaks one rule. Names are case-sensitive, 1e300 fits a double but overflows a
    // float, and a member that is present with the wrong type, null included, is an error, whereas
    // a missing one is not.
    const std::string bad[] = {
        "not json",
        "[1,2,3]",
        R"({"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
        R"({"name":"Gold","position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
        R"({"name":"logs","position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
        R"({"name":7,"position":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
        R"({"name":"Logs","position":{"x":"a","y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
        R"({"name":"Logs","position":{"x":1e300,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
        R"({"name":"Logs","position":[0,0,0]})",
        R"({"name":"Logs","rotation":{"x":0,"y":null,"z":0,"w":1}})",
        R"({"name":"Logs","rotation":"none"})",
    };
    for (const auto& b : bad) {
        auto read = CargoFormat::Read(good + ";" + b + ";" + good + ";");
        EXPECT_EQ(read.records.size(), 2u) << b;
        ASSERT_EQ(read.errors.size(), 1u) << b;
        // Errors number the pieces from zero, so the bad one between two good ones is record 1.
        EXPECT_NE(read.errors[0].find("record 1"), std::string::npos) << read.errors[0];
    }
}

// A member that is missing keeps its zero default; a zero quaternion (missing or written as
// zeros) is no rotation, so it reads as the identity. The record is kept.
TEST(CargoFormatTest, MissingMembersKeepTheirDefaultsAndTheRecord) {
    // The constructor takes w first, so this is a 90 degree turn about y, the same as the Coal
    // record's y and w with x and z left at zero.
    const Quaternion quarterTurn = glm::normalize(Quaternion(0.7071068f, 0.0f, 0.7071068f, 0.0f));
    struct Case {
        const char* record;
        Vector3 position;
        Quaternion rotation;
    } cases[] = {
        {R"({"name":"Logs","rotation":{"x":0,"y":0,"z":0,"w":1}})", {0, 0, 0}, math::Identity()},
        {R"({"name":"Logs","position":{"x":1.5,"z":-2}})", {1.5f, 0, -2}, math::Identity()},
        {R"({"name":"Logs","position":{"x":1,"y":2,"z":3},"rotation":{"x":0,"y":0,"z":0,"w":0}})", {1, 2, 3},
         math::Identity()},
        {R"({"name":"Logs","position":{},"rotation":{}})", {0, 0, 0}, math::Identity()},
        {R"({"name":"Coal","position":{"y":1},"rotation":{"y":0.7071068,"w":0.7071068}})", {0, 1, 0}, quarterTurn},
        {R"({"name":"Ore"})", {0, 0, 0}, math::Identity()},
    };
    for (const auto& c : cases) {
        const std::string good = kTutorialRecord;
        auto read = CargoFormat::Read(good + ";" + c.record + ";");
        EXPECT_TRUE(read.errors.empty()) << c.record << ": " << (read.errors.empty() ? "" : read.errors[0]);
        ASSERT_EQ(read.records.size(), 2u) << c.record;
        EXPECT_EQ(read.records[1].position, c.position) << c.record;
        // Normalising may change the last digits, hence a tolerance here; the second round trip
        // below must then be exact.
        EXPECT_LT(glm::length(read.records[1].rotation - c.rotation), 1e-6f) << c.record;
        // What was read writes back complete and reads the same.
        auto again = CargoFormat::Read(CargoFormat::Write(read.records));
        ASSERT_EQ(again.records.size(), 2u);
        EXPECT_EQ(again.records[1].position, read.records[1].position);
        EXPECT_EQ(again.records[1].rotation, read.records[1].rotation);
    }
}

// A value of any length costs memory in the limit only: records past it are counted, not read,
// and so are records past as many skipped ones.
TEST(CargoFormatTest, ReadingStopsAtTheLimitAndCountsTheRest) {
    const std::string good = std::string(kTutorialRecord) + ";";
    std::string many;
    for (int i = 0; i < 3000; ++i) many += good;
    struct Case {
        std::string value;
        // In each case records, errors and unread add up to the number of semicolons. With limit
        // 2, good, junk, good, good gives 2 + 1 + 1 = 4: an error does not use up a place for a
        // record. The 500 empty pieces stop the reader after 8 errors, leaving 501 - 8 = 493.
        size_t limit, records, errors, unread;
    } cases[] = {
        {many, 96, 96, 0, 2904},
        {many, 3000, 3000, 0, 0},
        {good + "junk;" + good + good, 2, 2, 1, 1},
        {std::string(500, ';') + good, 8, 0, 8, 493},
        {many + "after the last", 10, 10, 0, 2990},
    };
    for (const auto& c : cases) {
        auto read = CargoFormat::Read(c.value, c.limit);
        EXPECT_EQ(read.records.size(), c.records) << c.limit;
        EXPECT_EQ(read.errors.size(), c.errors) << c.limit;
        EXPECT_EQ(read.unread, c.unread) << c.limit;
    }
}

// A generated corpus: valid strings cut, spliced and bit-flipped at random. The reader must
// never crash and every record it returns must be usable.
TEST(CargoFormatTest, MutatedStringsNeverBreakTheReader) {
    std::mt19937 rng(12345);
    const std::string seed = CargoFormat::Write({Cargo("Logs", {1, 2, 3}, math::Identity()),
                                                 Cargo("Iron", {-0.5f, 0.25f, 9}, math::Euler({0, 90, 0}))});
    // Mostly characters that JSON and these records use, so many edits stay close to valid input
    // and get past the first syntax check.
    const std::string alphabet = "{}[]\":;,.-+eE0123456789 nametruefalsxyzwLogsIron\\u0000";
    for (int i = 0; i < 20000; ++i) {
        std::string s = seed;
        const int edits = 1 + static_cast<int>(rng() % 8);
        // An erase can empty the string, and the modulo by its size below would then divide by
        // zero.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const size_t at = rng() % s.size();
            switch (rng() % 4) {
                case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
                case 1: s.erase(at, 1 + rng() % 5); break;
                // Any byte value, including zero and bytes that are not valid UTF-8.
                case 2: s.insert(at, 1, static_cast<char>(rng() % 256)); break;
                // Copies up to 19 characters from elsewhere in the string, which can duplicate
                // semicolons, braces or whole members.
                case 3: s.insert(at, s.substr(rng() % s.size(), rng() % 20)); break;
            }
        }
        auto read = CargoFormat::Read(s);
        for (const auto& c : read.records) {
            EXPECT_TRUE(std::isfinite(c.position.x) && std::isfinite(c.position.y) && std::isfinite(c.position.z));
            // One changed digit can turn a w of 1.0 into 9.0, so a returned rotation must have
            // been brought back to unit length.
            EXPECT_NEAR(glm::length(c.rotation), 1.0f, 1e-2f);
        }
    }
}

}  // namespace
