#include <fstream>

#include <gtest/gtest.h>

#include "platform/json/JsonFile.h"
#include "support/TestRuntime.h"

namespace {

TEST(JsonFileTest, AFieldGivenTwiceInOneObjectIsRefusedWithItsPlace) {
    struct Case {
        const char* text;
        const char* error;  // empty: the text is read
    } cases[] = {
        {R"({"a": 1, "a": 2})", "data: field \"a\": given twice in one object"},
        {R"({"a": {"b": 1, "c": {"d": 1, "d": 1}}})", "a.c: field \"d\": given twice"},
        {R"({"list": [{"x": 1}, {"x": 1}, {"y": 1, "y": 2}]})", "list[2]: field \"y\": given twice"},
        {R"({"m": [[1, 2], [3, {"k": 1, "k": 1}]]})", "m[1][1]: field \"k\": given twice"},
        {R"({"a": [1, 2, {}], "b": {"v": [], "w": 0, "w": 1}})", "b: field \"w\": given twice"},
        {R"([{"": 1, "": 2}])", "[0]: field \"\": given twice"},
        // The first one found is named.
        {R"({"p": {"q": 1, "q": 2}, "p": 3})", "p: field \"q\": given twice"},
        // The same name in sibling or nested objects is no repeat.
        {R"({"a": {"a": {"a": 1}}, "b": [{"a": 1}, {"a": 2}], "c": {"a": 1}})", ""},
        {R"("just text")", ""},
    };
    for (const auto& c : cases) {
        nlohmann::json out;
        std::string error;
        const bool ok = JsonFile::Parse(c.text, "data", &out, &error);
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << c.text << ": " << error;
            EXPECT_EQ(out, nlohmann::json::parse(c.text)) << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << ": " << error;
            EXPECT_TRUE(out.is_null()) << c.text;
        }
    }
}

TEST(JsonFileTest, SyntaxErrorsNameTheLineAndFileErrorsThePath) {
    std::string error;
    EXPECT_FALSE(JsonFile::Parse("{\n  \"a\": 1,\n  \"b\": ,\n}", "data", nullptr, &error));
    EXPECT_EQ(error.rfind("malformed JSON at line 3, column 8: ", 0), 0u) << error;

    // A number past any double is refused like any other fault of the text, not thrown to the
    // caller (the catalog's fuzzer found "2e9888...": the library throws out_of_range for it).
    const struct {
        const char* text;
        const char* error;
    } numbers[] = {
        {"2e98888888888888888888", "malformed JSON at line 1, column 1: the number 2e98888888888888888888 is too large"},
        {"{\n  \"price\": -1e400\n}", "malformed JSON at line 2, column 12: the number -1e400 is too large"},
        {"[1, 2,\n 3e999999999999999999999999999999999999999999999]",
         "malformed JSON at line 2, column 2: the number 3e99999999999999999999999999999999999999... is too large"},
    };
    for (const auto& c : numbers) {
        nlohmann::json out;
        EXPECT_FALSE(JsonFile::Parse(c.text, "data", &out, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(out.is_null()) << c.text;
    }
    // Large but finite numbers and integers beyond 64 bits (read as doubles) are still numbers.
    nlohmann::json big;
    ASSERT_TRUE(JsonFile::Parse("[1e308, 123456789012345678901234567890]", "data", &big, &error)) << error;
    EXPECT_TRUE(big[1].is_number_float());

    TempDir dir;
    const std::string path = dir.file("data.json");
    EXPECT_FALSE(JsonFile::Read(path, "data", nullptr, &error));
    EXPECT_EQ(error, path + ": cannot be opened");
    std::ofstream(path) << R"({"size": 1000, "size": -1000})";
    EXPECT_FALSE(JsonFile::Read(path, "world", nullptr, &error));
    EXPECT_EQ(error, path + ": world: field \"size\": given twice in one object");
    std::ofstream(path) << R"({"size": 1000})";
    nlohmann::json out;
    ASSERT_TRUE(JsonFile::Read(path, "world", &out, &error)) << error;
    EXPECT_EQ(out["size"], 1000);
}

}  // namespace
