// The notes page's parts without a browser: the contrast of a note, whole
// characters, fill bands, a ladder that any price and tick size draw in
// bounded time and height, the rows a long table keeps, and a page that
// stays under its bound whatever its cells hold.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "notes_page/contrast.h"
#include "notes_page/fill_bands.h"
#include "notes_page/html_page.h"
#include "notes_page/page_levels.h"
#include "notes_page/page_text.h"
#include "notes_page/price_ladder.h"
#include "notes_page/table_rows.h"

namespace {

// Counts overlapping matches too, since each search resumes one character after the last hit.
// Several callers pass a tag's opening without the closing quote, such as <g class="mark, so that
// elements carrying a further class, as in "band problem", are counted as well.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Builds a level through pageLevel itself, so its value is parsed from the price text just as for
// a real row. Row numbers start at 1, which is why callers building a list pass size() + 1. The
// colours are valid, so neither gets replaced.
PageLevel levelAt(std::size_t row, const std::string& price, std::optional<float> tick,
                  const std::string& note = "N") {
  return pageLevel(row, ShownFields{"ESM5", price, note, "#ffffff", "#3a3aff", "left"}, tick);
}

// The ratio is the text shown, with two decimals. The verdict in low is taken from the unrounded
// number.
struct ContrastCase {
  const char* name;
  const char* foreground;
  const char* background;
  const char* ratio;
  bool low;
};

class ContrastTest : public ::testing::TestWithParam<ContrastCase> {};

// Ratios as the WCAG 2 formula gives them; #767676 is the lightest grey that
// white text reads on, #777777 the first that fails.
TEST_P(ContrastTest, RatioAndVerdict) {
  // Swapping the two colours must give the same ratio, because the formula puts the lighter
  // luminance on top whichever is the text. The tolerance only covers rounding in the doubles. The
  // verdict is a strict less-than, so a ratio exactly at kReadableContrast counts as readable.
  const ContrastCase& c = GetParam();
  const double ratio = contrastRatio(c.foreground, c.background);
  EXPECT_EQ(contrastText(ratio), c.ratio);
  EXPECT_NEAR(contrastRatio(c.background, c.foreground), ratio, 1e-12);
  EXPECT_EQ(ratio < kReadableContrast, c.low);
}

// Worked for white on yellow: yellow's luminance is 0.2126 + 0.7152 = 0.9278, so the ratio is (1 +
// 0.05) / (0.9278 + 0.05), about 1.07. Black on white gives 1.05 / 0.05 = 21, the largest ratio
// there is. The two greys lie on either side of the threshold and pin it between 4.47 and 4.54.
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

// For input that is already valid, whole equals text. The test relies on that to derive the
// expected verdict of isValidUtf8.
struct TextCase {
  const char* name;
  std::string text;
  std::string whole;
};

class WholeCharactersTest : public ::testing::TestWithParam<TextCase> {};

// Ties the two functions together: the repaired text must always be valid, and isValidUtf8 must
// accept the input exactly when wholeCharacters would leave it unchanged.
TEST_P(WholeCharactersTest, LeavesOnlyWholeCharacters) {
  const TextCase& c = GetParam();
  EXPECT_EQ(wholeCharacters(c.text), c.whole);
  EXPECT_TRUE(isValidUtf8(wholeCharacters(c.text)));
  EXPECT_EQ(isValidUtf8(c.text), c.text == c.whole);
}

// Two kinds of damage are treated differently. A character cut off at the very end is dropped,
// while a bad byte elsewhere becomes U+FFFD (EF BF BD), one for each byte: the three bytes of the
// surrogate give three. Literals such as "a\xFF" "b" are split because a hex escape runs on over
// every hex digit that follows, and b, e and a are hex digits.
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

// Lengths are in characters, not bytes: the text given to cutText has 12 bytes but 11 characters,
// so keeping 3 leaves out 8. The ellipsis is added only when something was cut, so "abc" at a
// limit of 3 stays as it is. An unfinished character at the end is neither counted nor passed
// through by the escaping.
TEST(PageTextTest, CutsAndEscapesAtCharacterBoundaries) {
  EXPECT_EQ(shortened("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9\u2026");
  EXPECT_EQ(shortened("abc", 3), "abc");
  const CutText cut = cutText("\xC3\xA9" + std::string(10, 'x'), 3);
  EXPECT_EQ(cut.text, "\xC3\xA9xx");
  EXPECT_EQ(cut.leftOut, 8u);
  EXPECT_EQ(characterCount("a\xC3\xA9\xE2\x82"), 2u);
  EXPECT_EQ(htmlEscaped("<b a='1'>&\"\xC3"), "&lt;b a=&#39;1&#39;&gt;&amp;&quot;");
}

// A price that is refused gives an empty value instead of a partly read number. The last one in
// the list has 310 digits and lies beyond the range of a double, so it must not turn into
// infinity.
TEST(PageLevelTest, OnlyPlainDecimalsOfFifteenDigitsAreDrawn) {
  EXPECT_EQ(levelAt(1, "5250.00", std::nullopt).value, 5250.0);
  EXPECT_EQ(levelAt(1, "-3.25", std::nullopt).value, -3.25);
  for (const std::string& price : std::vector<std::string>{"", "52x1", "1e5", "5,25", "1" + std::string(308, '0') + "1"}) {
    EXPECT_EQ(levelAt(1, price, std::nullopt).value, std::nullopt) << price;
  }
  // The last argument says that the file writes a decimal comma. Without it the same spelling is
  // refused, as "5,25" is above.
  const PageLevel comma = pageLevel(1, ShownFields{"ESM5", "5258,50", "n", "#ffffff", "#3a3aff", "left"},
                                    std::nullopt, true);
  EXPECT_EQ(comma.value, 5258.5);
  // Neither cell is a plain #rrggbb colour, so the level falls back to white on black and records
  // the replacement. The second begins like a valid colour, which shows that the whole cell is
  // checked and not just its first seven characters.
  const PageLevel markup = pageLevel(1, ShownFields{"ESM5", "1", "n", "red", "#3a3aff\"><b", ""}, std::nullopt);
  EXPECT_EQ(markup.foreground, "#ffffff");
  EXPECT_EQ(markup.background, "#000000");
  EXPECT_TRUE(markup.colorReplaced);
}

// Levels from prices, in file order, all with the same note and colours.
std::vector<PageLevel> levelsAt(const std::vector<double>& prices, bool fill = false) {
  // The note and colours are kept equal so that price spacing and the fill flag alone decide
  // whether rows form a run. Tests that need a break in the run change a level afterwards.
  std::vector<PageLevel> levels;
  for (double price : prices) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", price);
    PageLevel level = levelAt(levels.size() + 1, text, 0.25f, "*");
    level.fill = fill;
    levels.push_back(level);
  }
  return levels;
}

// Quarter steps are exact in binary, so the prices carry no rounding error and neighbours lie
// exactly one 0.25 tick apart. For example, ticksFrom(5250, 9) ends at 5252.00.
std::vector<double> ticksFrom(double first, int count) {
  std::vector<double> prices;
  for (int i = 0; i < count; ++i) prices.push_back(first + 0.25 * i);
  return prices;
}

// A run needs at least nine rows. Its rows must be neighbours by exactly one tick or, when the
// tick size is unknown, already be flagged as fills: the same nine prices give no band without a
// tick and one band once flagged. In the expected pairs, first is an index into the levels counted
// from 0, not a row number.
TEST(FillBandTest, RunsLongerThanEightBecomeBands) {
  const struct {
    const char* name;
    std::vector<PageLevel> levels;
    std::optional<float> tick;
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
  // Recolouring index 5 of ten splits the run into five rows and four, both too short for a band.
  // A single longer run would still form if colour were ignored.
  std::vector<PageLevel> recoloured = levelsAt(ticksFrom(5250, 10));
  recoloured[5].background = "#ff0000";
  EXPECT_TRUE(fillBands(recoloured, 0.25f).empty()) << "a row of another colour ends the run";
}

// 39 prices from 5250.25 end at 5250.25 + 38 * 0.25 = 5259.75. All of them go into the band, so no
// single mark may remain beside it, and of the ladder's flags only the one for bands may be set.
TEST(PriceLadderTest, ALongRunIsOneBandWithItsCountHighestAndLowestPrice) {
  std::vector<PageLevel> levels = levelsAt(ticksFrom(5250.25, 39));
  const LadderDrawing ladder = priceLadder(levels, 0.25f);
  EXPECT_NE(ladder.svg.find("<g class=\"band\" data-count=\"39\" data-high=\"5259.75\" data-low=\"5250.25\""),
            std::string::npos);
  EXPECT_NE(ladder.svg.find("39 fill levels, 5259.75 down to 5250.25"), std::string::npos);
  EXPECT_EQ(ladder.svg.find("<g class=\"mark"), std::string::npos);
  EXPECT_TRUE(ladder.bands);
  EXPECT_FALSE(ladder.groups || ladder.merged || ladder.fill || ladder.offGrid || ladder.problem);
}

// A price twice inside a run of fill levels: the band spans the run, the
// duplicate keeps its mark of a problem, and no gap is negative.
TEST(PriceLadderTest, APriceTwiceInsideARunStaysInItsBandMarked) {
  // The 20 fills run from 5250.00 to 5254.75. Row 21 repeats 5252.00 with the problem flag, and
  // ten more fills repeat 5252.25 to 5254.50, so the band counts 20 + 1 + 10 = 31 rows while its
  // ends stay the same.
  std::vector<PageLevel> levels = levelsAt(ticksFrom(5250, 20), true);
  levels.push_back(levelAt(21, "5252.00", 0.25f, "*"));
  levels.back().fill = true;
  levels.back().importProblem = true;
  for (double price : ticksFrom(5252.25, 10)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    levels.push_back(levelAt(levels.size() + 1, text, 0.25f, "*"));
    levels.back().fill = true;
  }
  // An ordinary level outside the band, giving a gap to measure: (5250.00 - 5240.00) / 0.25 = 40
  // ticks. It is also the only single mark expected.
  levels.push_back(levelAt(levels.size() + 1, "5240.00", 0.25f, "below"));
  const LadderDrawing ladder = priceLadder(levels, 0.25f);
  EXPECT_EQ(count(ladder.svg, "<g class=\"band problem\" data-count=\"31\" data-high=\"5254.75\" data-low=\"5250.00\""), 1u)
      << ladder.svg;
  EXPECT_NE(ladder.svg.find("1 import problem"), std::string::npos);
  EXPECT_EQ(count(ladder.svg, "<g class=\"mark"), 1u);
  EXPECT_NE(ladder.svg.find("\u25BE 40 ticks"), std::string::npos) << "5250.00 down to 5240.00";
  EXPECT_EQ(ladder.svg.find("\u25BE -"), std::string::npos);
}

// Prices and ticks whose steps the doubles cannot take once drew for ever.
TEST(PriceLadderTest, AnyPriceAndTickDrawInBoundedTime) {
  // A tick of 1e-17 is far below the spacing of doubles near 5250, so adding it returns the same
  // number and a loop stepping by it would never advance. With 1e-45f, a gap of 1.00 holds more
  // ticks than a 64-bit integer can count. The large prices keep to fifteen digits, so they are
  // still drawn.
  const struct {
    std::vector<std::string> prices;
    std::optional<float> tick;
  } cases[] = {
      {{"999999984306749.00"}, 0.25f},
      {{"999999984306749.00", "5250.00"}, 0.25f},
      {{"100000000000000.00", "-100000000000000.00"}, 0.25f},
      {{"5250.00", "5251.00"}, 1e-17f},
      {{"5250.00", "5251.00"}, 1e-45f},
      {{"5250.00"}, 1e-45f},
      {{"1" + std::string(14, '0'), "-1" + std::string(14, '0')}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<PageLevel> levels;
    for (const std::string& price : c.prices) levels.push_back(levelAt(levels.size() + 1, price, c.tick));
    // The time is checked after priceLadder returns, so a slow drawing fails here, while one that
    // never ends shows up as a hanging test. The steady clock is used because changes to the
    // system time don't affect it.
    const auto start = std::chrono::steady_clock::now();
    const std::string svg = priceLadder(levels, c.tick).svg;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.prices[0];
    EXPECT_LE(count(svg, "class=\"grid\""), 200u) << c.prices[0];
    EXPECT_EQ(count(svg, "<g class=\"mark"), c.prices.size()) << c.prices[0];
    // A coordinate that overflowed would be printed as nan or inf. The search covers the labels
    // too, so the notes and symbols used here must not contain those letters.
    EXPECT_FALSE(std::regex_search(svg, std::regex("nan|inf"))) << c.prices[0];
  }
}

// 2,000 levels a cent apart: bands of neighbours keep the ladder short.
TEST(PriceLadderTest, ATallLadderIsBoundedInMarksHeightAndGridLines) {
  // Prices run from 5000.00 to 6999.00, one whole point apart, which is 100 ticks of 0.01, and
  // each note is different. The rows are therefore no fill run, and it is the grouping of
  // neighbours that has to bring 2,000 levels down to at most 60 marks.
  std::vector<PageLevel> levels;
  for (int i = 0; i < 2000; ++i) {
    levels.push_back(levelAt(levels.size() + 1, std::to_string(5000 + i) + ".00", 0.01f,
                             "level " + std::to_string(i)));
  }
  // The flagged row must still show after grouping: exactly one band, the one that took in this
  // row, carries the problem class.
  levels[700].importProblem = true;
  const LadderDrawing ladder = priceLadder(levels, 0.01f);
  const std::size_t marks = count(ladder.svg, "<g class=\"mark") + count(ladder.svg, "<g class=\"band");
  EXPECT_LE(marks, 60u);
  EXPECT_GE(marks, 50u);
  EXPECT_TRUE(ladder.groups);
  EXPECT_EQ(count(ladder.svg, "<g class=\"band problem\""), 1u);
  EXPECT_LE(count(ladder.svg, "class=\"grid\""), 200u);
  // Takes the first height attribute in the drawing. The match holds iterators into ladder.svg, so
  // that string has to outlive it.
  const std::smatch height = [&] {
    std::smatch match;
    std::regex_search(ladder.svg, match, std::regex("height=\"([0-9.]+)\""));
    return match;
  }();
  // Without a match, the conversion below would throw on an empty string instead of failing with a
  // clear message.
  ASSERT_FALSE(height.empty());
  EXPECT_LT(std::stod(height[1].str()), 1600.0);
}

// The gap is 29.50, which is 118 ticks of 0.25. Without a tick size it is given in price instead.
// The label 5250.00 can only come from the grid, since neither level has that price.
TEST(PriceLadderTest, AnOrdinaryScaleHasItsGrid) {
  const std::string svg = priceLadder(levelsAt({5245.5, 5275}), 0.25f).svg;
  EXPECT_GE(count(svg, "class=\"grid\""), 4u);
  EXPECT_NE(svg.find(">5250.00</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("\u25BE 118 ticks"), std::string::npos);
  const std::string inPrice = priceLadder(levelsAt({5245.5, 5275}), std::nullopt).svg;
  EXPECT_NE(inPrice.find("\u25BE 29.50"), std::string::npos);
}

// Past 5,000 rows: the first and last 500 and each finding's first 50.
TEST(TableRowsTest, ALongTableKeepsItsEndsAndTheRowsOfEachFinding) {
  // Finding rows are numbered from 1, while tableRows returns indices from 0, so row 3000 appears
  // as 2999. The finding names 100 rows and adds 50: 500 + 50 + 500 = 1050, in ascending order.
  NotesPage page;
  for (std::size_t i = 0; i < 12000; ++i) page.levels.push_back(levelAt(i + 1, "1.00", std::nullopt));
  PageFinding finding;
  for (std::size_t row = 3000; row < 3100; ++row) finding.rows.push_back(row);
  page.findings.push_back(finding);
  const std::vector<std::size_t> shown = tableRows(page);
  ASSERT_EQ(shown.size(), 1050u);
  EXPECT_EQ(shown[499], 499u);
  EXPECT_EQ(shown[500], 2999u) << "row 3000";
  EXPECT_EQ(shown[549], 3048u);
  EXPECT_EQ(shown[550], 11500u);
  // At exactly 5,000 levels all rows are shown, and the finding's rows among them are not listed
  // twice.
  page.levels.resize(5000);
  EXPECT_EQ(tableRows(page).size(), 5000u);
}

// 5,000 rows and a comparison of the longest cells, each character one that
// escapes to six bytes: the page stays under its bound, every row in the
// table, the first changes in the comparison.
TEST(HtmlPageTest, LongCellsStayUnderThePagesBound) {
  NotesPage page;
  const std::string quotes(400, '"');
  for (std::size_t i = 0; i < kAllRowsShown; ++i) {
    page.levels.push_back(pageLevel(i + 1, ShownFields{quotes, quotes, quotes, "#ffffff", "#ffff00", quotes},
                                    std::nullopt));
  }
  page.symbols = symbolsOf(page.levels);
  PageComparison comparison;
  comparison.since = quotes;
  // Five changes more than the page shows, so that the line about those left out has a number to
  // give.
  for (std::size_t i = 0; i < kChangesShown + 5; ++i) {
    comparison.changes.push_back(PageChange{LevelChange::kChanged, quotes, i + 1, i + 1,
                                            {quotes, quotes, quotes}, {quotes, quotes, quotes}});
  }
  page.comparison = comparison;
  const std::string html = htmlPage(page);
  EXPECT_LT(html.size(), kPageBytesBound);
  EXPECT_EQ(count(html, "<tr class=\"change\""), kChangesShown);
  EXPECT_NE(html.find("5 more changes left out here"), std::string::npos);
  EXPECT_EQ(count(html, "<tr class=\"level"), kAllRowsShown);
  // A cell of 400 characters is cut to 32, leaving 368, and a note to 100, leaving 300. Each row
  // has three cells of the first kind: symbol, price and alignment. All rows share one symbol, so
  // the heading adds only one. Each change adds seven: its price and the three values before and
  // after.
  EXPECT_EQ(count(html, "(368 more characters)"), 3 * kAllRowsShown + 1 + 1 + 7 * kChangesShown)
      << "and the heading, the comparison's heading, each change's price and values";
  EXPECT_EQ(count(html, "(300 more characters)"), kAllRowsShown) << "the notes";
  EXPECT_TRUE(isValidUtf8(html));
}

}  // namespace
