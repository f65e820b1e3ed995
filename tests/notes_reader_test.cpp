// The reader of notes files: CSV records as RFC 4180 readers take them, the
// forms a trader's file may come in (the study's, saved again by a
// spreadsheet, hand-edited), what is refused, prices compared on their
// digits, and the study's own form checked byte for byte.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "notes_reader/csv_records.h"
#include "notes_reader/decimal_price.h"
#include "notes_reader/notes_reader.h"

namespace {

const std::string kHeader = kNotesHeaderRow;

// One record in the study's form: twelve quoted fields, the last six empty, ended by CR LF. The
// price and note go in as they are, without doubling quotes, and a test below uses that to make a
// malformed row.
std::string row(const std::string& price, const std::string& note = "N") {
  return "\"ESM5\",\"" + price + "\",\"" + note +
         "\",\"#ffffff\",\"#3a3aff\",\"left\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

// The header exists both as one string and as a list of names. This keeps the two from drifting
// apart when a column is renamed or moved.
TEST(NotesColumnsTest, TheHeaderRowIsTheColumnNamesQuotedAndJoined) {
  std::string joined;
  for (const char* name : kNotesColumnNames) joined += (joined.empty() ? "\"" : ",\"") + std::string(name) + "\"";
  EXPECT_EQ(joined + "\r\n", kHeader);
}

TEST(CsvRecordTest, ReadsFieldsAsOtherCsvReadersDo) {
  // Just one record is read from each text, so whatever follows its line end must not appear in
  // the fields. The quoted number counts the fields that opened with a quote, even if that quote
  // was never closed. Text after a closing quote is kept, giving "ax", and flagged.
  const struct {
    const char* name;
    std::string text;
    char separator;
    std::vector<std::string> fields;
    std::size_t quoted;
    LineEnd end;
    bool unclosed;
    bool textAfterQuote;
  } cases[] = {
      {"quotes doubled, a line break inside", "\"a\"\"b\",\"two\r\nlines\"\r\nnext", ',',
       {"a\"b", "two\r\nlines"}, 2, LineEnd::kCrLf, false, false},
      {"without quotes, LF", "a,5258.5,,x\ny", ',', {"a", "5258.5", "", "x"}, 0, LineEnd::kLf, false, false},
      {"CR alone", "\"a\"\r\"b\"", ',', {"a"}, 1, LineEnd::kCr, false, false},
      {"no line end at the end", "\"a\",\"b\"", ',', {"a", "b"}, 2, LineEnd::kNone, false, false},
      {"semicolons, a comma inside a field", "a;5258,50;\"x;y\"\r\n", ';', {"a", "5258,50", "x;y"}, 1,
       LineEnd::kCrLf, false, false},
      {"text after the closing quote", "\"a\"x,\"c\"\r\n", ',', {"ax", "c"}, 2, LineEnd::kCrLf, false, true},
      {"a quote never closed ends at its line end", "\"a\",\"b\r\n", ',', {"a", "b"}, 2, LineEnd::kCrLf,
       true, false},
  };
  for (const auto& c : cases) {
    // The reading position starts afresh for each case, as each has a text of its own.
    std::size_t at = 0;
    const CsvRecord record = readCsvRecord(c.text, at, c.separator);
    EXPECT_EQ(record.fields, c.fields) << c.name;
    EXPECT_EQ(record.quotedFields, c.quoted) << c.name;
    EXPECT_EQ(record.end, c.end) << c.name;
    EXPECT_EQ(record.unclosedQuote, c.unclosed) << c.name;
    EXPECT_EQ(record.textAfterQuote, c.textAfterQuote) << c.name;
  }
}

// Row numbers and blank lines share one count that starts at 1 after the header. Prices are
// expected as spelled in the file, with nothing converted.
struct FormCase {
  const char* name;
  std::string bytes;
  char separator;
  bool byteOrderMark;
  bool separatorLine;
  bool studyHeader;
  std::vector<std::size_t> rowNumbers;
  std::vector<std::size_t> blankLines;
  std::string firstPrice;
  std::string firstNote;
};

class NotesFormTest : public ::testing::TestWithParam<FormCase> {};

// The two assertions stop the test before a missing file or an empty row list is accessed. If the
// file was refused, the message shows the first line the reader saw.
TEST_P(NotesFormTest, ReadsTheFileItsColumnsByName) {
  const FormCase& c = GetParam();
  const NotesReading reading = readNotes(c.bytes);
  ASSERT_TRUE(reading.file) << reading.firstLine;
  const NotesFile& file = *reading.file;
  EXPECT_EQ(file.separator, c.separator);
  EXPECT_EQ(file.byteOrderMark, c.byteOrderMark);
  EXPECT_EQ(file.separatorLine, c.separatorLine);
  EXPECT_EQ(file.studyHeader, c.studyHeader);
  std::vector<std::size_t> numbers;
  for (const NotesRow& notesRow : file.rows) numbers.push_back(notesRow.number);
  EXPECT_EQ(numbers, c.rowNumbers);
  EXPECT_EQ(file.blankLines, c.blankLines);
  ASSERT_FALSE(file.rows.empty());
  EXPECT_EQ(file.rows[0].fields[kSymbolColumn], "ESM5");
  EXPECT_EQ(file.rows[0].fields[kPriceColumn], c.firstPrice);
  EXPECT_EQ(file.rows[0].fields[kNoteColumn], c.firstNote);
}

// Twelve names with no quotes and no line end; the case using it adds the LF. The reader finds the
// columns by these names but does not report the study's own header.
const char kBareHeader[] =
    "Symbol,Price Level,Note,Foreground Color,Background Color,Text Alignment,Notification Enabled,"
    "Sound Notification Enabled,Notification Is Repeatable,Delay Before Repeating,Subscribing Offset,"
    "Notification Sound";

// The separator comes from a sep= line or, without one, from the header itself; with semicolons,
// the comma in "a,b" is ordinary text. A byte order mark alone is enough for studyHeader to be
// false. In the last case the empty line is number 1 and the line of bare commas is number 3, so
// the rows with content keep the numbers 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Forms, NotesFormTest,
    ::testing::Values(
        FormCase{"AsTheStudyWritesIt", kHeader + row("5258.50", "VWAP") + row("5260.00"), ',', false,
                 false, true, {1, 2}, {}, "5258.50", "VWAP"},
        FormCase{"SavedAgainBySpreadsheet", std::string(kBareHeader) + "\nESM5,5258.5,\"VWAP, session\",#ffffff,"
                 "#3a3aff,left,,,,,,\nESM5,5260,x,#ffffff,#3a3aff,left,,,,,,", ',', false, false, false, {1, 2},
                 {}, "5258.5", "VWAP, session"},
        FormCase{"WithAByteOrderMark", "\xEF\xBB\xBF" + kHeader + row("1.00"), ',', true, false, false, {1},
                 {}, "1.00", "N"},
        FormCase{"SemicolonsAfterASeparatorLine", "sep=;\r\nSymbol;Price Level;Note\r\nESM5;5258,50;a,b\r\n",
                 ';', false, true, false, {1}, {}, "5258,50", "a,b"},
        FormCase{"SemicolonsWithoutTheLine", "\"Symbol\";\"Price Level\";\"Note\"\r\n\"ESM5\";\"5258,50\";\"n\"\r\n",
                 ';', false, false, false, {1}, {}, "5258,50", "n"},
        FormCase{"ColumnsInAnotherOrderAndCase", "note,PRICE LEVEL,symbol\r\nN,1.00,ESM5\r\n", ',', false,
                 false, false, {1}, {}, "1.00", "N"},
        FormCase{"BlankLinesCountAsRows", kHeader + "\r\n" + row("1.00") + ",,,,,,,,,,,\r\n" + row("2.00"), ',',
                 false, false, true, {2, 4}, {1, 3}, "1.00", "N"}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// Both columns are required; either one alone is refused. The first line is reported without its
// byte order mark and line end, and cut to 120 characters, as the 300 x's show.
TEST(NotesFormTest, NoHeaderWithSymbolAndPriceLevelIsRefusedWithItsFirstLine) {
  const struct {
    std::string bytes;
    std::string firstLine;
  } cases[] = {
      {"", ""},
      {"{\"chart\": {\"symbol\": \"ESM5\"}}\n", "{\"chart\": {\"symbol\": \"ESM5\"}}"},
      {"\"Date\",\"Open\"\r\n\"2025-06-01\",\"1\"\r\n", "\"Date\",\"Open\""},
      {"\"Symbol\",\"Note\"\r\n", "\"Symbol\",\"Note\""},
      {"\xEF\xBB\xBF" "Price Level\r\n", "Price Level"},
      {std::string(300, 'x'), std::string(120, 'x')},
  };
  for (const auto& c : cases) {
    const NotesReading reading = readNotes(c.bytes);
    EXPECT_FALSE(reading.file) << c.bytes;
    EXPECT_EQ(reading.firstLine, c.firstLine);
  }
}

// An unknown column is reported by name but its cells still count, so fieldCount is 3. A missing
// column has kNoColumn as its position and reads as empty text, so callers can use every column
// index without checking first.
TEST(NotesFormTest, ColumnsOutsideTheStudysAreNamedAndMissingOnesLeftEmpty) {
  const std::string bytes = "Symbol,Price Level,Colour\r\nESM5,1,red\r\n";
  const NotesReading reading = readNotes(bytes);
  ASSERT_TRUE(reading.file);
  EXPECT_EQ(reading.file->unknownColumns, (std::vector<std::string>{"Colour"}));
  EXPECT_EQ(reading.file->columnAt[kNoteColumn], kNoColumn);
  EXPECT_EQ(reading.file->rows[0].fields[kNoteColumn], "");
  EXPECT_EQ(reading.file->rows[0].fieldCount, 3u);
}

// The key is the number without leading zeros, without trailing zeros after the point, and without
// a minus sign on zero, so 05250.0 and 5250.00 both become 5250. The limit is fifteen digits,
// which a double holds without loss. Zeros before the first other digit don't count towards it,
// nor do the two after the point in 100000000000000.00, but zeros within the whole part do. A
// refused price has an empty key, so keys may only be compared when the reading is kPrice.
TEST(DecimalPriceTest, SpellingsOfOneNumberShareTheirKey) {
  const struct {
    std::string text;
    bool comma;
    DecimalPrice::Reading reading;
    std::string key;
  } cases[] = {
      {"5250", false, DecimalPrice::kPrice, "5250"},
      {"5250.00", false, DecimalPrice::kPrice, "5250"},
      {"05250.0", false, DecimalPrice::kPrice, "5250"},
      {"5250.", false, DecimalPrice::kPrice, "5250"},
      {"-0", false, DecimalPrice::kPrice, "0"},
      {"0.000", false, DecimalPrice::kPrice, "0"},
      {"-0.250", false, DecimalPrice::kPrice, "-0.25"},
      {".5", false, DecimalPrice::kPrice, "0.5"},
      {"5258,50", true, DecimalPrice::kPrice, "5258.5"},
      {"123456789012345", false, DecimalPrice::kPrice, "123456789012345"},
      {"100000000000000.00", false, DecimalPrice::kPrice, "100000000000000"},
      {"1000000000000000.00", false, DecimalPrice::kTooManyDigits, ""},
      {"1234567890123456", false, DecimalPrice::kTooManyDigits, ""},
      {"0.0000001234567890123456", false, DecimalPrice::kTooManyDigits, ""},
      {"1" + std::string(308, '0') + "1", false, DecimalPrice::kTooManyDigits, ""},
      {"5258,50", false, DecimalPrice::kNotDecimal, ""},
      {"", false, DecimalPrice::kNotDecimal, ""},
      {".", false, DecimalPrice::kNotDecimal, ""},
      {"-", false, DecimalPrice::kNotDecimal, ""},
      {"52x1", false, DecimalPrice::kNotDecimal, ""},
      {" 5", false, DecimalPrice::kNotDecimal, ""},
      {"+5", false, DecimalPrice::kNotDecimal, ""},
      {"1e5", false, DecimalPrice::kNotDecimal, ""},
      {"0x10", false, DecimalPrice::kNotDecimal, ""},
      {"1.2.3", false, DecimalPrice::kNotDecimal, ""},
      {"1,234.5", true, DecimalPrice::kNotDecimal, ""},
      {"nan", false, DecimalPrice::kNotDecimal, ""},
  };
  for (const auto& c : cases) {
    const DecimalPrice price = decimalPrice(c.text, c.comma);
    EXPECT_EQ(price.reading, c.reading) << c.text;
    EXPECT_EQ(price.key, c.key) << c.text;
  }
  // The number of decimals is taken from the spelling, so 5258,50 has two although its key,
  // 5258.5, shows one.
  EXPECT_EQ(decimalPrice("-3.25", false).value, -3.25);
  EXPECT_EQ(decimalPrice("5258,50", true).decimals, 2u);
  EXPECT_TRUE(decimalPrice("5258,50", true).decimalComma);
}

TEST(StudyFileTest, TheStudysFileReadsAndAnyOtherFormDoesNot) {
  // The line break inside the second note is quoted, so it belongs to the field and the file still
  // has two rows.
  const std::string file = kHeader + row("5250.00") + row("5251.00", "two\r\nlines");
  const std::optional<NotesTable> table = readNotesTable(file);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.size(), 12u);
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[1][kNoteColumn], "two\r\nlines");
  EXPECT_EQ(notesFileProblem(file), "");

  // The faulty row is appended to a valid file, so it is row 3 and starts at the byte where that
  // file ended. The position given is the start of the row, not the place of the fault within it.
  const std::string at = "row 3 at byte " + std::to_string(file.size()) + ": ";
  // Each case breaks one rule of the study's form. Taking two characters off a row removes its CR
  // LF, and substr(6) drops the quoted "ESM5" so that it can be put back without quotes.
  const struct {
    std::string last;
    std::string problem;
  } cases[] = {
      {"\"ESM5\",\"5252.00\"\r\n", "2 fields"},
      {row("5252.00").substr(0, row("5252.00").size() - 2) + "\n", "not ended by CR LF"},
      {row("5252.00").substr(0, row("5252.00").size() - 2), "not ended by CR LF"},
      {"ESM5" + row("5252.00").substr(6), "a field not in quotes"},
      {row("5252.00", "a\"b"), "text after a closing quote"},
  };
  // Both functions must agree: whenever a problem is named, no table is returned.
  for (const auto& c : cases) {
    EXPECT_EQ(notesFileProblem(file + c.last), at + c.problem) << c.last;
    EXPECT_FALSE(readNotesTable(file + c.last)) << c.last;
  }
  // Here the header must be the very first bytes. A byte order mark in front of it is refused,
  // although readNotes accepts the same file.
  EXPECT_EQ(notesFileProblem(row("1")), "no header row");
  EXPECT_EQ(notesFileProblem("\xEF\xBB\xBF" + file), "no header row");
  EXPECT_FALSE(readNotesTable(""));
}

}  // namespace
