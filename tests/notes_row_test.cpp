#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <cinttypes>
#include <cstdint>
#include <ostream>
#include <string>

#include "notes_file/notes_file.h"

namespace {

const char kEmptyColumns[] = ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

std::string rowOf(const char* symbol, const char* level, const char* note,
                  std::int32_t foreground, std::int32_t background, const char* alignment) {
  const RowFields fields{symbol, level, note, foreground, background, alignment};
  std::string row(longestLevelRow(fields), '\0');
  row.resize(formatLevelRow(fields, row.data()));
  return row;
}

// The row as the runtime formats the pattern, for texts without quotes.
std::string runtimeRow(const char* symbol, const char* level, const char* note,
                       std::int32_t foreground, std::int32_t background, const char* alignment) {
  auto byte = [](std::int32_t color, int shift) {
    return (static_cast<std::uint32_t>(color) >> shift) & 0xFF;
  };
  char row[2048];
  std::snprintf(row, sizeof row,
                "\"%s\",\"%s\",\"%s\",\"#%02x%02x%02x\",\"#%02x%02x%02x\",\"%s\","
                "\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
                symbol, level, note, byte(foreground, 0), byte(foreground, 8), byte(foreground, 16),
                byte(background, 0), byte(background, 8), byte(background, 16), alignment);
  return row;
}

TEST(NotesRowTest, WorkedExample) {
  EXPECT_EQ(rowOf("ESH7", "2265.50", "Title No 1/POC", 0x00FFFFFF, 0x00FF00FF, "left"),
            "\"ESH7\",\"2265.50\",\"Title No 1/POC\",\"#ffffff\",\"#ff00ff\",\"left\","
            "\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(NotesRowTest, EmptyTextsStillGiveTwelveFields) {
  const std::string row = rowOf("", "", "", 0, 0, "");
  EXPECT_EQ(row, "\"\",\"\",\"\",\"#000000\",\"#000000\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  EXPECT_EQ(std::count(row.begin(), row.end(), ','), 11);
}

struct ColorCase {
  std::int32_t color;
  const char* hex;
};

// Both the value and its text: two values share a text, and test names must differ.
std::ostream& operator<<(std::ostream& out, const ColorCase& c) {
  char value[11];
  std::snprintf(value, sizeof value, "0x%08" PRIX32, static_cast<std::uint32_t>(c.color));
  return out << value << " as " << c.hex;
}

class NotesRowColorTest : public ::testing::TestWithParam<ColorCase> {};

// Red is the low byte of 0x00BBGGRR; the high byte is ignored.
TEST_P(NotesRowColorTest, WritesLowThreeBytesAsLowercaseRgb) {
  const std::string hex = GetParam().hex;
  EXPECT_EQ(rowOf("S", "1", "n", 0x00FFFFFF, GetParam().color, "left"),
            "\"S\",\"1\",\"n\",\"#ffffff\",\"" + hex + "\",\"left\"" + kEmptyColumns);
  EXPECT_EQ(rowOf("S", "1", "n", GetParam().color, 0x00FFFFFF, "left"),
            "\"S\",\"1\",\"n\",\"" + hex + "\",\"#ffffff\",\"left\"" + kEmptyColumns);
}

INSTANTIATE_TEST_SUITE_P(Colors, NotesRowColorTest,
                         ::testing::Values(ColorCase{0x12345678, "#785634"},
                                           ColorCase{0x0000FF00, "#00ff00"},
                                           ColorCase{0x000000FF, "#ff0000"},
                                           ColorCase{0x00FF0000, "#0000ff"},
                                           ColorCase{0x000A0B0C, "#0c0b0a"},
                                           ColorCase{static_cast<std::int32_t>(0xAB0000FF),
                                                     "#ff0000"},
                                           ColorCase{-1, "#ffffff"},
                                           ColorCase{0, "#000000"}));

TEST(NotesRowTest, QuoteInsideATextIsDoubled) {
  EXPECT_EQ(rowOf("E\"S", "1\"", "say \"hi\"", 0, 0, "\"left"),
            "\"E\"\"S\",\"1\"\"\",\"say \"\"hi\"\"\",\"#000000\",\"#000000\",\"\"\"left\"" +
                std::string(kEmptyColumns));
}

TEST(NotesRowTest, CommasAndLineBreaksStayInsideTheField) {
  EXPECT_EQ(rowOf("ESH7", "1", "a,b\r\nc\nd", 0, 0, "left"),
            "\"ESH7\",\"1\",\"a,b\r\nc\nd\",\"#000000\",\"#000000\",\"left\"" +
                std::string(kEmptyColumns));
}

TEST(NotesRowTest, LongNoteIsWrittenWhole) {
  const std::string note(1000, 'n');
  const std::string row = rowOf("ESH7", "2265.50", note.c_str(), 0x00FFFFFF, 0x00FF00FF, "right");
  EXPECT_EQ(row, "\"ESH7\",\"2265.50\",\"" + note + "\",\"#ffffff\",\"#ff00ff\",\"right\"" +
                     kEmptyColumns);
  EXPECT_EQ(row.size(), 51u + 4 + 7 + 1000 + 5);
}

TEST(NotesRowTest, MatchesTheRuntimesFormattingOfThePattern) {
  std::mt19937 random(14);
  const char* const texts[] = {"", "ESH7", "2265.50", "Title No 1/POC", "a,b\r\n", "left", "-0"};
  for (int i = 0; i < 2000; ++i) {
    auto pick = [&] { return texts[random() % (sizeof texts / sizeof texts[0])]; };
    const char* symbol = pick();
    const char* level = pick();
    const char* note = pick();
    const char* alignment = pick();
    const auto foreground = static_cast<std::int32_t>(random());
    const auto background = static_cast<std::int32_t>(random());
    ASSERT_EQ(rowOf(symbol, level, note, foreground, background, alignment),
              runtimeRow(symbol, level, note, foreground, background, alignment))
        << "colours " << foreground << ", " << background;
  }
}

}  // namespace
