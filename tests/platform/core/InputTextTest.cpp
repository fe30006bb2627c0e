// Outside text as log and error lines echo it, and the capped reader of input files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/InputFile.h"
#include "platform/core/QuotedText.h"

namespace engine {
namespace {

TEST(QuotedTextTest, EscapesWhatWouldBreakALineAndShortensLongText) {
    struct Row {
        std::string text;
        // Counts bytes, not characters: with 7, two three-byte euro signs fit (6 bytes) and a
        // third would reach 9, so the text is cut after the second. The size in brackets is that
        // of the whole text.
        std::size_t max;
        std::string quoted;
    };
    const Row rows[] = {
        {"W", 64, R"("W")"},
        {"say \"hi\"\\", 64, R"("say \"hi\"\\")"},
        {"two\nlines\r\tand\x1b[2J", 64, R"("two\nlines\r\tand\x1B[2J")"},
        {"caf\xc3\xa9 \xe2\x82\xac", 64, "\"caf\xc3\xa9 \xe2\x82\xac\""},   // UTF-8 stays as it is
        {"bad\xff\xfe", 64, R"("bad\xFF\xFE")"},
        {"\xc0\xaf overlong", 64, R"("\xC0\xAF overlong")"},
        {"\xed\xa0\x80 surrogate", 64, R"("\xED\xA0\x80 surrogate")"},
        {"cut \xe2\x82", 64, R"("cut \xE2\x82")"},                         // a sequence cut short
        {std::string(100, 'K'), 8, R"("KKKKKKKK..." (100 bytes))"},
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 7, "\"\xe2\x82\xac\xe2\x82\xac...\" (9 bytes)"},  // never mid-character
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Quoted(row.text, row.max), row.quoted);
    }
    // OneLine adds no quotes around the text and leaves those inside alone, and its cut ends in
    // dots without a byte count.
    EXPECT_EQ(OneLine("error: \"x\"\nforged line\r"), "error: \"x\"\\nforged line\\r");
    EXPECT_EQ(OneLine(std::string(1000, 'e'), 10), "eeeeeeeeee...");
}

TEST(InputFileTest, ReadsUpToTheCapAndRefusesFoldersDevicesAndDeepNesting) {
    const std::string path = ::testing::TempDir() + "input-file-test.json";
    // The stream is a temporary, flushed and closed at the end of this statement, so the reads
    // below find the whole file.
    std::ofstream(path) << R"({"a": [1, 2, {"b": null}]})";
    std::string text;
    std::string error;
    ASSERT_TRUE(ReadInputFile(path, text, error));
    EXPECT_EQ(text, R"({"a": [1, 2, {"b": null}]})");
    EXPECT_TRUE(ReadInputFile(path, text, error, text.size()));
    // The text is 26 bytes long: a cap of 26 lets it through and 25 refuses it. The message gives
    // the cap in whole kilobytes, so 25 bytes read as 0 KB.
    EXPECT_FALSE(ReadInputFile(path, text, error, text.size() - 1));
    EXPECT_EQ(error, "is larger than 0 KB");
    EXPECT_FALSE(ReadInputFile(::testing::TempDir(), text, error));
    EXPECT_EQ(error, "is a folder, not a file");
    EXPECT_FALSE(ReadInputFile("/dev/zero", text, error, 1u << 16));
    EXPECT_FALSE(ReadInputFile(path + ".missing", text, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    nlohmann::json parsed;
    EXPECT_TRUE(ParseJsonInput(std::string(64, '[') + std::string(64, ']'), parsed, error));
    EXPECT_FALSE(ParseJsonInput(std::string(65, '[') + std::string(65, ']'), parsed, error));
    EXPECT_EQ(error, "is nested more than 64 levels deep");
    // Only the outer array counts, one level against a limit of 2. The second string starts with
    // an escaped quote, so a scan that took it for the string's end would count the brackets after
    // it.
    EXPECT_TRUE(ParseJsonInput(R"(["[[[[[[", "\"[[[["])", parsed, error, 2)) << "brackets in strings do not nest";

    float value = 0.0f;
    EXPECT_TRUE(JsonToFloat(nlohmann::json(3.5), value));
    EXPECT_EQ(value, 3.5f);
    // The largest float is about 3.4028e38, so this value still fits, while 1e39 is out of range
    // and refused.
    EXPECT_TRUE(JsonToFloat(nlohmann::json(-3.4e38), value));
    EXPECT_FALSE(JsonToFloat(nlohmann::json(1e39), value));
    EXPECT_FALSE(JsonToFloat(nlohmann::json(-1e39), value));
    EXPECT_FALSE(JsonToFloat(nlohmann::json("1"), value));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
