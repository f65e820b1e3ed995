// The notes page's parts without a browser: the reader of notes files, the
// contrast of a note, whole characters, prices, fill bands, and a ladder that
// any price and tick size draw in bounded time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "notes_page/contrast.h"
#include "notes_page/fill_bands.h"
#include "notes_page/notes_csv.h"
#include "notes_page/page_levels.h"
#include "notes_page/page_text.h"
#include "notes_page/price_ladder.h"

namespace {

const std::string kHeader = kNotesHeaderRow;

// Builds one row of twelve quoted fields ending in CR LF: symbol, price, note, two colours,
// alignment and six empty ones. Nothing is escaped, so a quote in an argument would close its
// field early; a comma or line break is fine.
std::string row(const std::string& price, const std::string& note = "N",
                const std::string& background = "#3a3aff") {
  return "\"ESM5\",\"" + price + "\",\"" + note + "\",\"#ffffff\",\"" + background +
         "\",\"left\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

struct RecordCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> fields;    // of the first record
  std::vector<std::string> problems;  // of the first record
  // Counts the records in all of bytes, since fields and problems describe just the first. A count
  // of 2 shows that reading went on after a broken first row.
  std::size_t records;
};

class NotesRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(NotesRecordTest, ReadsFieldsAndNamesWhatBreaksTheRow) {
  const RecordCase& c = GetParam();
  const std::vector<NotesRecord> records = readNotesRecords(c.bytes);
  // An ASSERT, because front() on an empty vector is undefined behaviour.
  ASSERT_EQ(records.size(), c.records);
  EXPECT_EQ(records.front().fields, c.fields);
  EXPECT_EQ(records.front().problems, c.problems);
}

// A broken row still gives its fields next to its problems. In QuoteMissingAtTheEnd the second
// field opens before b and takes in the line break, the quote before c closes it, and the rest, c
// and a quote, is added as text after the closing quote. That joins two lines into one record,
// hence the count of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotesRecordTest,
    ::testing::Values(
        RecordCase{"QuotesDoubledAndALineBreakInsideAField", "\"a\"\"b\",\"two\r\nlines\"\r\n",
                   {"a\"b", "two\r\nlines"}, {}, 1},
        RecordCase{"LastRowWithoutLineEnd", "\"a\",\"b\"", {"a", "b"}, {"it does not end with CR LF"}, 1},
        RecordCase{"LineFeedAlone", "\"a\"\n\"b\"\r\n", {"a"},
                   {"it ends with a line feed alone, not CR LF"}, 2},
        RecordCase{"FieldWithoutQuotes", "\"a\",b,\"c\"\r\n", {"a", "b", "c"},
                   {"field 2 is not in quotes"}, 1},
        RecordCase{"TextAfterTheClosingQuote", "\"a\"x,\"c\"\r\n", {"ax", "c"},
                   {"field 1 has text after its closing quote"}, 1},
        // The rows after a field without its closing quote are still read.
        RecordCase{"QuoteMissingInside", "\"a,\"b\r\n", {"a,b"},
                   {"field 1 has text after its closing quote"}, 1},
        RecordCase{"QuoteMissingAtTheEnd", "\"a\",\"b\r\n\"c\"\r\n", {"a", "b\r\nc\""},
                   {"field 2 has text after its closing quote"}, 1},
        RecordCase{"EmptyLine", "\r\n\"a\"\r\n", {}, {"it is an empty line"}, 2}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

// With no later quote to close it, field 2 would run to the end of the bytes. The expected text is
// b without CR LF, and the missing quote is the one problem reported. A plain TEST can share the
// suite's name because the parameterised cases run under the prefix Cases/.
TEST(NotesRecordTest, AQuoteNeverClosedEndsItsFieldAtTheLineEnd) {
  const std::vector<NotesRecord> records = readNotesRecords("\"a\",\"b\r\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(records[0].problems, (std::vector<std::string>{"field 2 has no closing quote"}));
}

TEST(NotesTableTest, TheStudysFileReadsAndABrokenOneDoesNot) {
  const std::string file = kHeader + row("5250.00") + row("5251.00", "two\r\nlines");
  const std::optional<NotesTable> table = readNotesTable(file);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.size(), 12u);
  ASSERT_EQ(table->rows.size(), 2u);
  // The line break inside the quoted note must not split the row, so the table has two rows
  // although the file has one more line.
  EXPECT_EQ(table->rows[1][kNoteColumn], "two\r\nlines");
  EXPECT_EQ(notesFileProblem(file), "");

  // Two fields where the header has twelve. One such row makes the whole file unreadable, even
  // after two good rows.
  const std::string shortRow = "\"ESM5\",\"5252.00\"\r\n";
  EXPECT_FALSE(readNotesTable(file + shortRow));
  // Rows are counted from 1 without the header, so this is row 3. The byte is the zero-based
  // offset where the row begins, which is the size of the file before it was added.
  EXPECT_EQ(notesFileProblem(file + shortRow), "row 3 at byte " + std::to_string(file.size()) +
                                                  ": 2 fields");
  EXPECT_EQ(notesFileProblem(row("1")), "no header row");
  EXPECT_FALSE(readNotesTable(""));
}

struct ContrastCase {
  const char* name;
  const char* foreground;
  const char* background;
  // The ratio as shown text, with two decimals. Black on white gives (1 + 0.05) / (0 + 0.05) =
  // 21.00.
  const char* ratio;
  bool low;
};

class ContrastTest : public ::testing::TestWithParam<ContrastCase> {};

// Ratios as the WCAG 2 formula gives them; #767676 is the lightest grey that
// white text reads on, #777777 the first that fails.
TEST_P(ContrastTest, RatioAndVerdict) {
  const ContrastCase& c = GetParam();
  const double ratio = contrastRatio(c.foreground, c.background);
  EXPECT_EQ(contrastText(ratio), c.ratio);
  // Swapping the two colours must not change the ratio, as the lighter one goes on top of the
  // fraction whichever argument it is.
  EXPECT_NEAR(contrastRatio(c.background, c.foreground), ratio, 1e-12);
  // The verdict uses the unrounded ratio, not its text. The two greys pin the limit between about
  // 4.47 and 4.54.
  EXPECT_EQ(ratio < kReadableContrast, c.low);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContrastTest,
                         ::testing::Values(
                             ContrastCase{"BlackOnWhite", "#000000", "#ffffff", "21.00", false},
                             ContrastCase{"WhiteOnWhite", "#ffffff", "#ffffff", "1.00", true},
                             ContrastCase{"WhiteOnYellow", "#ffffff", "#ffff00", "1.07", true},
                             ContrastCase{"WhiteOnCyan", "#ffffff", "#00ffff", "1.25", true},
                             ContrastCase{"WhiteOnDarkestPassingGrey", "#ffffff", "#767676", "4.54", false},
                             ContrastCase{"WhiteOnLightestFailingGrey", "#ffffff", "#777777", "4.47", true},
                             ContrastCase{"UpperCaseDigits", "#FFFFFF", "#3A3AFF", "6.50", false}),
                         [](const ::testing::TestParamInfo<ContrastCase>& info) { return info.param.name; });

struct TextCase {
  const char* name;
  std::string text;
  // The expected result, equal to text when text is valid UTF-8 already.
  std::string whole;
};

class WholeCharactersTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(WholeCharactersTest, LeavesOnlyWholeCharacters) {
  const TextCase& c = GetParam();
  EXPECT_EQ(wholeCharacters(c.text), c.whole);
  EXPECT_TRUE(isValidUtf8(wholeCharacters(c.text)));
  // The validity check and the repair must agree: a text is valid exactly when the repair leaves
  // it unchanged.
  EXPECT_EQ(isValidUtf8(c.text), c.text == c.whole);
}

// A character cut off at the end of the text is dropped, while a bad byte elsewhere becomes
// U+FFFD, the bytes EF BF BD. Each bad byte gets its own: the three bytes of the surrogate give
// three. Some literals are split after an escape because a following b or e would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeCharactersTest,
    ::testing::Values(TextCase{"Ascii", "Weekly Open", "Weekly Open"},
                      TextCase{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x88",
                               "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x88"},
                      TextCase{"CutInsideTheLastCharacter", "ab\xC3\xA9\xE2\x82", "ab\xC3\xA9"},
                      TextCase{"StrayByte", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
                      TextCase{"Windows1252Umlaut", "Gr\xF6\xDF" "e",
                               "Gr\xEF\xBF\xBD\xEF\xBF\xBD" "e"},
                      TextCase{"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      TextCase{"Surrogate", "\xED\xA0\x80" "a",
                               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "a"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(PageTextTest, CutsAndEscapesAtCharacterBoundaries) {
  // The limit counts characters, not bytes: each é takes two bytes, so a limit of 2 keeps four
  // bytes. The ellipsis comes on top of the limit, and a text of exactly the limit gets none.
  EXPECT_EQ(shortened("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9\u2026");
  EXPECT_EQ(shortened("abc", 3), "abc");
  // The last two bytes begin a three-byte character that never ends, so they count as nothing.
  EXPECT_EQ(characterCount("a\xC3\xA9\xE2\x82"), 2u);
  EXPECT_EQ(htmlEscaped("<b a='1'>&\"\xC3"), "&lt;b a=&#39;1&#39;&gt;&amp;&quot;");
}

// Accepted are an optional minus, digits and at most one point. A point may end the number, as in
// "5.", but needs a digit beside it. Spaces, a plus, exponents, hex and a decimal comma are
// refused, though strtod would take several of them.
TEST(PriceValueTest, OnlyPlainDecimalsArePrices) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"5250.00", 5250.0}, {"-3.25", -3.25}, {"7", 7.0},      {"5.", 5.0},
               {"", std::nullopt},  {".", std::nullopt}, {"52x1", std::nullopt},
               {" 5", std::nullopt}, {"1e5", std::nullopt}, {"0x10", std::nullopt},
               {"+5", std::nullopt}, {"5,25", std::nullopt}, {"1.2.3", std::nullopt},
               {"nan", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(priceValue(c.text), c.value) << c.text;
  // A number of 401 digits is past the largest double, about 1.8e308, and must give no value
  // instead of infinity.
  EXPECT_EQ(priceValue("1" + std::string(400, '0')), std::nullopt) << "past a double";
}

// Levels from prices, in file order, all with the same note and colours.
std::vector<PageLevel> levelsAt(const std::vector<double>& prices, bool fill = false) {
  // Each price goes through the text of a row and the reader, as a file's would. Two decimals hold
  // the quarter ticks used here exactly; a finer price would be rounded. The levels are always
  // made with a tick of 0.25, whatever tick a test passes on later.
  std::vector<PageLevel> levels;
  for (double price : prices) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", price);
    PageLevel level = pageLevel(levels.size() + 1, readNotesRecords(row(text, "*")).front().fields, 0.25f);
    level.fill = fill;
    levels.push_back(level);
  }
  return levels;
}

std::vector<double> ticksFrom(double first, int count) {
  std::vector<double> prices;
  // Multiplies instead of adding up, and 0.25 is exact in binary, so there is no drift. Nine
  // prices from 5250 end at 5252.
  for (int i = 0; i < count; ++i) prices.push_back(first + 0.25 * i);
  return prices;
}

TEST(FillBandTest, RunsLongerThanEightBecomeBands) {
  const struct {
    const char* name;
    std::vector<PageLevel> levels;
    std::optional<float> tick;
    // The first number is an index into levels, not a price.
    std::vector<std::pair<std::size_t, std::size_t>> bands;  // first, count
  } cases[] = {
      {"nine one tick apart", levelsAt(ticksFrom(5250, 9)), 0.25f, {{0, 9}}},
      {"eight one tick apart", levelsAt(ticksFrom(5250, 8)), 0.25f, {}},
      {"nine without a tick size", levelsAt(ticksFrom(5250, 9)), std::nullopt, {}},
      {"nine known fills without a tick size", levelsAt(ticksFrom(5250, 9), true), std::nullopt, {{0, 9}}},
      {"two ticks apart", levelsAt({5250, 5250.5, 5251, 5251.5, 5252, 5252.5, 5253, 5253.5, 5254}), 0.25f, {}},
      {"a gap after nine", levelsAt({5250, 5250.25, 5250.5, 5250.75, 5251, 5251.25, 5251.5, 5251.75,
                                     5252, 5260, 5260.25}), 0.25f, {{0, 9}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (const FillBand& band : fillBands(c.levels, c.tick)) found.emplace_back(band.first, band.count);
    EXPECT_EQ(found, c.bands) << c.name;
  }
  std::vector<PageLevel> recoloured = levelsAt(ticksFrom(5250, 10));
  // Ten levels would make a band, but changing index 5 leaves runs of five and four.
  recoloured[5].background = "#ff0000";
  EXPECT_TRUE(fillBands(recoloured, 0.25f).empty()) << "a row of another colour ends the run";
}

TEST(PriceLadderTest, ALongRunIsOneBandWithItsCountFirstAndLastPrice) {
  std::vector<PageLevel> levels = levelsAt(ticksFrom(5250.25, 39));
  const std::string svg = priceLadderSvg(levels, 0.25f);
  // The last price is 5250.25 + 38 * 0.25 = 5259.75, as 39 levels have 38 steps between them.
  EXPECT_NE(svg.find("<g class=\"band\" data-count=\"39\" data-first=\"5250.25\" data-last=\"5259.75\""),
            std::string::npos);
  EXPECT_NE(svg.find("39 fill levels, 5250.25 to 5259.75"), std::string::npos);
  // Levels in a band must not be drawn a second time as marks. The searched text leaves the class
  // attribute open, so a mark with further classes would be found too.
  EXPECT_EQ(svg.find("<g class=\"mark"), std::string::npos);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Prices and ticks whose steps the doubles cannot take once drew for ever.
TEST(PriceLadderTest, AnyPriceAndTickDrawInBoundedTime) {
  // Near 99999998430674944 doubles lie 16 apart, so adding 0.25 gives the same number and a loop
  // stepping by the tick would never advance. Near 5250 they lie about 9e-13 apart, which swallows
  // the two tiny ticks in the same way. The 39-digit price is the largest finite float, and the
  // prices of 1e300 fit a double but not a float.
  const struct {
    std::vector<std::string> prices;
    std::optional<float> tick;
  } cases[] = {
      {{"99999998430674944.00"}, 0.25f},
      {{"99999998430674944.00", "5250.00"}, 0.25f},
      {{"10000000000000000000.00", "9999999999999999000.00"}, 0.25f},
      {{"340282346638528859811704183484516925440.00"}, 0.25f},
      {{"340282346638528859811704183484516925440.00", "-340282346638528859811704183484516925440.00"},
       0.25f},
      {{"5250.00", "5251.00"}, 1e-17f},
      {{"5250.00", "5251.00"}, 1e-45f},
      {{"5250.00"}, 1e-45f},
      {{"1" + std::string(300, '0'), "-1" + std::string(300, '0')}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<PageLevel> levels;
    for (const std::string& price : c.prices) {
      levels.push_back(pageLevel(levels.size() + 1, readNotesRecords(row(price)).front().fields, c.tick));
    }
    // The steady clock cannot be set back or forward during the measurement.
    const auto start = std::chrono::steady_clock::now();
    const std::string svg = priceLadderSvg(levels, c.tick);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.prices[0];
    EXPECT_LE(count(svg, "class=\"grid\""), 200u) << c.prices[0];
    // The bound must not be met by leaving levels out: each price still has its mark.
    EXPECT_EQ(count(svg, "<g class=\"mark"), c.prices.size()) << c.prices[0];
    // Searches the whole drawing, so the rows' texts must not contain these letters themselves;
    // the note here is just N.
    EXPECT_FALSE(std::regex_search(svg, std::regex("nan|inf"))) << c.prices[0];
  }
}

TEST(PriceLadderTest, ATallLadderKeepsToTwoHundredGridLines) {
  std::vector<PageLevel> levels;
  for (int i = 0; i < 2000; ++i) {
    // Prices are 1.00 apart, which is 100 ticks of 0.01, so no run forms and each level keeps its
    // own mark.
    const std::string price = std::to_string(5000 + i) + ".00";
    levels.push_back(pageLevel(levels.size() + 1,
                               readNotesRecords(row(price, "level " + std::to_string(i))).front().fields, 0.01f));
  }
  // 48,000 pixels tall: a line every 40 would make 1,200.
  const std::string svg = priceLadderSvg(levels, 0.01f);
  EXPECT_EQ(count(svg, "<g class=\"mark"), 2000u);
  // The lower bound makes sure the limit is kept by spacing the lines wider, not by dropping most
  // of the grid.
  EXPECT_GE(count(svg, "class=\"grid\""), 100u);
  EXPECT_LE(count(svg, "class=\"grid\""), 200u);
}

TEST(PriceLadderTest, AnOrdinaryScaleHasItsGrid) {
  const std::string svg = priceLadderSvg(levelsAt({5245.5, 5275}), 0.25f);
  EXPECT_GE(count(svg, "class=\"grid\""), 4u);
  // No level has this price, so the label has to come from the grid.
  EXPECT_NE(svg.find(">5250.00</text>"), std::string::npos) << svg;
  // The gap is (5275 - 5245.5) / 0.25 = 118 ticks. Without a tick size it is given as the price
  // difference, 29.50.
  EXPECT_NE(svg.find("\u25BE 118 ticks"), std::string::npos);
  const std::string inPrice = priceLadderSvg(levelsAt({5245.5, 5275}), std::nullopt);
  EXPECT_NE(inPrice.find("\u25BE 29.50"), std::string::npos);
}

}  // namespace
