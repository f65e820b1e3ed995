#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <cinttypes>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "notes_file/notes_file.h"
#include "platform/file.h"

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

// A text of `size` letters, with a quote at `quote` (none when it is past the end).
std::string lettersWithQuote(std::size_t size, std::size_t quote) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += i == quote ? '"' : static_cast<char>('a' + i % 26);
  return text;
}

std::string quotesDoubled(const std::string& text) {
  std::string doubled;
  for (char c : text) doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
  return doubled;
}

// Short texts are searched for a quote in words that may overlap, longer ones
// in runs: a quote at any place of a text of any length, in any field, is found.
TEST(NotesRowTest, QuoteAtAnyPlaceOfATextOfAnyLengthIsDoubled) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t quote = 0; quote <= size; ++quote) {
      const std::string text = lettersWithQuote(size, quote);
      const std::string field = "\"" + quotesDoubled(text) + "\"";
      const std::string plain = lettersWithQuote(size, size);
      const std::string colors = ",\"#000000\",\"#000000\",";
      EXPECT_EQ(rowOf(text.c_str(), text.c_str(), text.c_str(), 0, 0, text.c_str()),
                field + "," + field + "," + field + colors + field + kEmptyColumns)
          << "size " << size << ", quote at " << quote;
      EXPECT_EQ(rowOf(plain.c_str(), text.c_str(), plain.c_str(), 0, 0, plain.c_str()),
                "\"" + plain + "\"," + field + ",\"" + plain + "\"" + colors + "\"" + plain + "\"" +
                    kEmptyColumns)
          << "size " << size << ", quote at " << quote;
    }
  }
}

// The rows that writeLevelRow writes one after the other, as the file holds them.
class RowWriterTest : public ::testing::Test {
 protected:
  RowWriterTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("eq-row-writer-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(dir_);
  }
  ~RowWriterTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string writtenRows(const std::vector<RowFields>& rows) const {
    const std::string target = (dir_ / "rows.csv").string();
    platform::ReplacingFile created;
    EXPECT_EQ(created.open(target.c_str(), target.size() - 8, "~rows"), platform::OpenOutcome::kOpen);
    {
      NotesFile file(std::move(created));
      for (const RowFields& row : rows) writeLevelRow(file, row);
      file.finish();
    }
    std::ifstream written(target, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(written), {});
  }

  // Each row as formatLevelRow gives it, one after the other.
  static std::string formattedRows(const std::vector<RowFields>& rows) {
    std::string all;
    for (const RowFields& f : rows) {
      std::string row(longestLevelRow(f), '\0');
      row.resize(formatLevelRow(f, row.data()));
      all += row;
    }
    return all;
  }

  std::filesystem::path dir_;
};

// Every change of the symbol between rows must reach the file: the same
// length with other bytes, a shorter or longer text, one with a quote (whose
// field is not the text as it is), and rows too long for the stack, written
// from a heap block.
TEST_F(RowWriterTest, EveryRowShowsItsOwnSymbol) {
  const std::string longSymbol(300, 'S');
  const std::string longNote(600, 'n');
  const std::string sixteen = lettersWithQuote(16, 16);
  const std::string seventeen = lettersWithQuote(17, 17);
  const std::vector<std::pair<std::string, std::string>> steps{
      // The same length with other bytes, shorter, longer, empty.
      {"ESH7", "POC"}, {"ESH7", "VWAP"}, {"NQH7", "POC"}, {"ESH7", "POC"}, {"ESH", "POC"},
      {"ESH77", "POC"}, {"", "POC"}, {"", "POC"},
      // With quotes, and a text that is what the field of the one before holds.
      {"E\"S", "POC"}, {"E\"S", "POC"}, {"E\"\"S", "POC"}, {"a\"", "POC"}, {"a\"\"", "POC"},
      {"a\"\"", "POC"},
      // Either side of the short texts' length.
      {sixteen, "POC"}, {sixteen, "POC"}, {seventeen, "POC"}, {seventeen, "POC"},
      // Rows past the stack's room, one of them with a new symbol.
      {"ESH7", "POC"}, {longSymbol, "POC"}, {"ESH7", "POC"}, {"NQH7", longNote},
      {"NQH7", "POC"}, {"ESH7", longNote}, {"ESH7", "POC"}};
  std::vector<RowFields> rows;
  for (const auto& [symbol, note] : steps) {
    rows.push_back(RowFields{symbol, "2265.50", note, 0x00FFFFFF, 0x00FF00FF, "left"});
  }
  EXPECT_EQ(writtenRows(rows), formattedRows(rows));
}

// Any rows, with runs of one symbol as an export has them, long rows among them.
TEST_F(RowWriterTest, WritesWhatFormatLevelRowGivesForAnySequenceOfRows) {
  std::mt19937 random(41);
  const std::string longText(400, 'x');
  const char* const texts[] = {"", "ESH7", "NQH7", "ESH", "2265.50", "left", "Title No 1/POC",
                               "say \"hi\"", "\"", "a,b\r\n", "abcdefghijklmnop",
                               "abcdefghijklmnopq", longText.c_str()};
  const std::int32_t colors[] = {0, 0x00FFFFFF, 0x00FFFFFE, 0x12345678, -1};
  std::vector<RowFields> rows;
  for (int i = 0; i < 3000; ++i) {
    auto text = [&] { return texts[random() % (sizeof texts / sizeof texts[0])]; };
    auto color = [&] { return colors[random() % (sizeof colors / sizeof colors[0])]; };
    const char* symbol = i % 7 == 0 || rows.empty() ? text() : rows.back().symbol.data();
    rows.push_back(RowFields{symbol, text(), text(), color(), color(), text()});
  }
  EXPECT_EQ(writtenRows(rows), formattedRows(rows));
}

}  // namespace
