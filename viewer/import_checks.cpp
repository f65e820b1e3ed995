/*
 * Turns a parsed notes file into the list of findings shown to the user, and marks the levels they
 * concern. importFindings drives it: rows are gathered into one finding per kind, differences of
 * the whole file are added, and the texts are filled in afterwards, because titles hold row
 * counts. Kinds without rows are then dropped and the rest put in their final order. Marking comes
 * last, since a level refers to a finding by its place in that list. Throughout, index i of the
 * levels, the prices and the file's rows must mean the same row.
 */
#include "viewer/import_checks.h"

#include <algorithm>
#include <map>

#include "notes_page/page_text.h"
#include "notes_reader/decimal_price.h"

namespace viewer {

namespace {

// Limits the unknown column names listed in the header finding too, not just row numbers.
constexpr std::size_t kRowsNamed = 10;
constexpr std::size_t kExampleCharacters = 40;

const char kExportAgain[] = "Export the file again from the chart.";

// The two texts may run on past the noun, since the verb can change with the count: 1 gives "1
// line ends", 3 gives "3 lines end". Zero takes the plural.
std::string counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string quoted(const std::string& text) { return "\"" + shortened(text, kExampleCharacters) + "\""; }

std::string rowLabel(std::size_t row) { return "row " + std::to_string(row); }

// Sets what is known before any row is read; describe or addFileDifference fills in the texts.
PageFinding findingOf(const char* id, FindingSeverity severity) {
  PageFinding finding;
  finding.id = id;
  finding.severity = severity;
  return finding;
}

// The findings of one file as they are gathered, before the empty ones go.
struct Gathered {
  // Each kind starts without rows, and one that still has none at the end is left out of the
  // result. A kind added here must also be described in describeRowFindings and listed in
  // importFindings, or it is not shown properly.
  PageFinding symbolEmpty = findingOf("symbol-empty", FindingSeverity::kPlacement);
  PageFinding symbolInvalid = findingOf("symbol-invalid", FindingSeverity::kPlacement);
  PageFinding priceNotDecimal = findingOf("price-not-decimal", FindingSeverity::kPlacement);
  PageFinding priceTooLong = findingOf("price-too-long", FindingSeverity::kPlacement);
  PageFinding priceTwice = findingOf("price-twice", FindingSeverity::kPlacement);
  PageFinding fieldCount = findingOf("field-count", FindingSeverity::kPlacement);
  PageFinding quoteUnclosed = findingOf("quote-unclosed", FindingSeverity::kPlacement);
  PageFinding otherSymbol = findingOf("other-symbol", FindingSeverity::kDifference);
  PageFinding fewerDecimals = findingOf("fewer-decimals", FindingSeverity::kDifference);
  PageFinding decimalComma = findingOf("decimal-comma", FindingSeverity::kDifference);
  PageFinding colour = findingOf("colour-not-hex", FindingSeverity::kDifference);
  PageFinding textAfterQuote = findingOf("text-after-quote", FindingSeverity::kDifference);
  std::vector<PageFinding> fileDifferences;  // each of the whole file's
  PageFinding lowContrast = findingOf("low-contrast", FindingSeverity::kReadability);
};

// What a kind of finding on rows says: its title after the count, in the
// singular and the plural (none: the title is set where it is found), its
// mark on the rows, its likely effect and what to do.
struct RowFindingText {
  const char* one;
  const char* many;
  const char* label;
  const char* effect;
  const char* remedy;
};

constexpr RowFindingText kSymbolEmptyText{
    "row with an empty symbol", "rows with an empty symbol", "empty symbol",
    "The importer has no instrument to place these notes on.",
    "Give the study's Symbol input the chart's symbol and export again, or type the symbol into these rows."};
constexpr RowFindingText kSymbolInvalidText{
    "row with the symbol INVALID", "rows with the symbol INVALID", "symbol INVALID",
    "The study writes INVALID when its Symbol input holds no text: no instrument has that name.",
    "Give the study's Symbol input the chart's symbol and export again."};
constexpr RowFindingText kPriceNotDecimalText{
    "price that is not a plain decimal", "prices that are not plain decimals", "not a price",
    "The importer may skip these rows or read another price. They are not on the ladder.",
    "Write the price in digits with at most one decimal point, such as 5258.50, or export again."};
constexpr RowFindingText kPriceTooLongText{
    "price of more than 15 significant digits", "prices of more than 15 significant digits",
    "price too long",
    "No chart prices that exactly: the importer may round it to another price or skip the row. They are not on the ladder.",
    kExportAgain};
constexpr RowFindingText kPriceTwiceText{
    "row at a price that an earlier row has", "rows at a price that an earlier row has", "price twice",
    "Two notes at one price: the importer may keep only one of them.",
    "Keep one row per price: put both notes into one row and delete the other."};
// The title is just the count and the noun here; describeRowFindings appends the header's number
// of fields.
constexpr RowFindingText kFieldCountText{
    "row", "rows", "fields",
    "The importer may skip these rows or read their fields into other columns.",
    "Put a note that holds a comma or a semicolon between quotes, or export again."};
// Its title is its own: an unclosed quote takes the rest of the file.
constexpr RowFindingText kQuoteUnclosedText{
    nullptr, nullptr, "quote not closed",
    "An importer may read the rest of the file as one note. The viewer ends the field at its line end.",
    "Close the quote, or export again."};
// Both titles end in a blank because the common symbol is appended to them. The remedy is empty
// for the same reason: it names that symbol and is built in describeRowFindings.
constexpr RowFindingText kOtherSymbolText{
    "row for another symbol than ", "rows for another symbol than ", "other symbol",
    "The study writes one symbol in every row: these notes go to another instrument.", ""};
constexpr RowFindingText kFewerDecimalsText{
    "price written with fewer decimals than the others",
    "prices written with fewer decimals than the others", "fewer decimals",
    "Saved again by a spreadsheet, 5258.50 becomes 5258.5: the same number, but not the text the study wrote, and the spreadsheet may have changed more.",
    kExportAgain};
constexpr RowFindingText kDecimalCommaText{
    "price written with a decimal comma", "prices written with a decimal comma", "decimal comma",
    "The viewer reads 5258,50 as 5258.50; an importer that expects a point may read another price or none.",
    kExportAgain};
constexpr RowFindingText kColourText{
    "row with a colour that is not #rrggbb", "rows with a colour that is not #rrggbb", "colour",
    "The importer may give these notes other colours; the page shows them white on black.",
    "Write each colour as # and six hexadecimal digits, such as #ff00ff, or export again."};
constexpr RowFindingText kTextAfterQuoteText{
    "row with text after a closing quote", "rows with text after a closing quote", "quote inside",
    "A quote inside a note that is not doubled: readers differ on where the field ends.",
    "Double each quote inside a note (\"\"), or remove it."};
// Has no label for the rows. Its severity is kReadability, so markLevels sets the finding's bit on
// a level but neither of the two flags.
constexpr RowFindingText kLowContrastText{
    "note hard to read: its text on its background is below 4.5:1",
    "notes hard to read: their text on their background is below 4.5:1", "",
    "They import, but read badly on the chart.",
    "Choose a darker background or another text colour for them in the study."};

// Must run after the rows are gathered, as the title takes their count. The detail is left alone:
// the gathering functions set it from the first row they meet.
void describe(PageFinding& finding, const RowFindingText& text) {
  if (text.one != nullptr) finding.title = counted(finding.rows.size(), text.one, text.many);
  finding.label = text.label;
  finding.effect = text.effect;
  finding.remedy = text.remedy;
}

// Describes kinds without rows as well; importFindings drops those. Texts that depend on the file
// are added after the describe call for their kind, which would otherwise overwrite them.
void describeRowFindings(Gathered& g, const NotesFile& file, const std::string& commonSymbol) {
  describe(g.symbolEmpty, kSymbolEmptyText);
  describe(g.symbolInvalid, kSymbolInvalidText);
  describe(g.priceNotDecimal, kPriceNotDecimalText);
  describe(g.priceTooLong, kPriceTooLongText);
  describe(g.priceTwice, kPriceTwiceText);
  describe(g.fieldCount, kFieldCountText);
  // Three such rows under a header of 7 fields read "3 rows of another number of fields than the
  // header's 7".
  g.fieldCount.title += " of another number of fields than the header's " + std::to_string(file.header.fields.size());
  describe(g.quoteUnclosed, kQuoteUnclosedText);
  // The text's singular is null, so describe left the title unset.
  g.quoteUnclosed.title = "A quote that is never closed";
  describe(g.otherSymbol, kOtherSymbolText);
  g.otherSymbol.title += quoted(commonSymbol) + ", the symbol of most rows";
  g.otherSymbol.remedy = "Delete these rows if the file is for " + shortened(commonSymbol, kExampleCharacters) + " alone.";
  describe(g.fewerDecimals, kFewerDecimalsText);
  describe(g.decimalComma, kDecimalCommaText);
  describe(g.colour, kColourText);
  describe(g.textAfterQuote, kTextAfterQuoteText);
  describe(g.lowContrast, kLowContrastText);
}

// Adds a finding about the file as a whole. It gets no rows, so it marks no level, yet it still
// takes a place in the list and thereby a bit number.
void addFileDifference(Gathered& g, const char* id, std::string title, std::string detail,
                       const char* effect, const char* remedy) {
  PageFinding finding = findingOf(id, FindingSeverity::kDifference);
  finding.title = std::move(title);
  finding.detail = std::move(detail);
  finding.effect = effect;
  finding.remedy = remedy;
  g.fileDifferences.push_back(std::move(finding));
}

// How the header's names differ from the study's, or empty.
std::string headerDifference(const NotesFile& file) {
  // Columns that were not found and names that are not known are collected first. Order and letter
  // case are looked at only when neither turned up, as they say something only about a complete
  // header.
  std::vector<std::string> missing;
  for (std::size_t column = 0; column < kNotesFields; ++column) {
    if (file.columnAt[column] == kNoColumn) missing.push_back(kNotesColumnNames[column]);
  }
  std::vector<std::string> parts;
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    parts.push_back(counted(missing.size(), "column missing: ", "columns missing: ") + names);
  }
  if (!file.unknownColumns.empty()) {
    std::string names;
    for (std::size_t i = 0; i < file.unknownColumns.size() && i < kRowsNamed; ++i) {
      names += (names.empty() ? "" : ", ") + quoted(file.unknownColumns[i]);
    }
    // The count covers all unknown columns, though the list of names stops at kRowsNamed.
    parts.push_back(counted(file.unknownColumns.size(), "column of another name: ", "columns of other names: ") + names);
  }
  // The size is compared first: std::equal reads as many names from kNotesColumnNames as the
  // header has fields, and would run past the array for a longer header.
  const bool sameNames = file.header.fields.size() == kNotesFields &&
                         std::equal(file.header.fields.begin(), file.header.fields.end(), kNotesColumnNames);
  if (parts.empty() && !sameNames) {
    // Stays true while each column's header field is spelled exactly as the study spells it; then
    // only the order can differ. One field in another letter case turns it false, and the case is
    // what gets reported, even if the order differs too.
    bool sameCase = true;
    for (std::size_t column = 0; column < kNotesFields; ++column) {
      // The place is checked against the header's size before it is used as an index.
      sameCase = sameCase && file.columnAt[column] < file.header.fields.size() &&
                 file.header.fields[file.columnAt[column]] == kNotesColumnNames[column];
    }
    parts.push_back(sameCase ? "the columns are in another order" : "column names in another letter case");
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// The header is kept apart from file.rows, so its line end is counted separately.
std::size_t lineEndCount(const NotesFile& file, LineEnd end) {
  std::size_t count = file.header.end == end ? 1 : 0;
  for (const NotesRow& row : file.rows) count += row.end == end ? 1 : 0;
  return count;
}

// The order of the checks is the order in which the findings appear, because importFindings takes
// them over as they stand in the vector.
void gatherFileDifferences(const NotesFile& file, bool utf8Text, Gathered& g) {
  if (file.byteOrderMark) {
    addFileDifference(g, "byte-order-mark", "The file starts with a UTF-8 byte-order mark", "",
                      "The study never writes one: an importer that does not expect it may not find the column Symbol.",
                      "Save it as CSV without a byte-order mark, or export again.");
  }
  if (file.separatorLine) {
    addFileDifference(g, "separator-line", std::string("Its first line is sep=") + file.separator + ", before the header", "",
                      "A spreadsheet writes it to name the separator; an importer may take it for the header.",
                      "Delete the first line, or export again.");
  }
  if (file.separator == ';') {
    addFileDifference(g, "semicolons", "Fields separated by semicolons, not commas", "",
                      "Saved by a spreadsheet set to a decimal comma: an importer that expects commas may read each row as one field.",
                      kExportAgain);
  }
  const std::string header = headerDifference(file);
  if (!header.empty()) {
    addFileDifference(g, "header", "The header is not the study's", header,
                      "An importer that finds the columns by name reads them alike; one that goes by their place may read the wrong ones.",
                      kExportAgain);
  }
  // The header counts as one line as soon as one of its fields lacks quotes, just as a row does.
  std::size_t unquoted = file.header.quotedFields == file.header.fields.size() ? 0 : 1;
  for (const NotesRow& row : file.rows) unquoted += row.allQuoted ? 0 : 1;
  if (unquoted > 0) {
    addFileDifference(g, "quotes-dropped", counted(unquoted, "line has fields without quotes", "lines have fields without quotes"), "",
                      "The study quotes every field; a spreadsheet that saves the file again drops the quotes. Readers take such rows alike, but a note with a comma in it splits.",
                      "Export again rather than saving the file from a spreadsheet.");
  }
  const std::size_t lf = lineEndCount(file, LineEnd::kLf);
  const std::size_t cr = lineEndCount(file, LineEnd::kCr);
  if (lf + cr > 0) {
    // With three LF and no CR the title is "3 lines end with LF alone, not CR LF". A last line
    // without a line end is in neither count and has its own check below.
    std::string title = counted(lf + cr, "line ends", "lines end") + " with " +
                        (cr == 0 ? "LF" : lf == 0 ? "CR" : "LF or CR") + " alone, not CR LF";
    addFileDifference(g, "line-ends", std::move(title), "",
                      "The study ends every line with CR LF; most importers read other line ends alike.",
                      "Export again, or save the file with Windows line ends.");
  }
  // Without rows the header is the last line. A header without fields does not count, so an empty
  // file is not said to lack a line end.
  const bool lastUnended = file.rows.empty() ? file.header.end == LineEnd::kNone && !file.header.fields.empty()
                                             : file.rows.back().end == LineEnd::kNone;
  // Held back when there are blank lines, which are reported on their own below; the two findings
  // do not occur together.
  if (lastUnended && file.blankLines.empty()) {
    addFileDifference(g, "last-line-end", "The last line has no line end", "",
                      "The study ends its last row with CR LF; an importer may miss a last row without one.",
                      kExportAgain);
  }
  if (!file.blankLines.empty()) {
    addFileDifference(g, "blank-lines", counted(file.blankLines.size(), "blank line", "blank lines"),
                      "at " + rowsText(file.blankLines),
                      "The study writes none; an importer may take one for a row without a symbol or a price.",
                      "Delete the blank lines.");
  }
  if (utf8Text) {
    addFileDifference(g, "utf8", "Its texts are UTF-8", "",
                      "The study writes the charting program's ANSI code page: the importer may show \u00C3\u00B6 for \u00F6.",
                      "Export again, or save the file as ANSI.");
  }
}

// Relies on symbolsOf putting the most frequent symbol first. Without symbols the result is empty,
// and gatherRows tests for an empty symbol before it compares with this one.
std::string mostCommonSymbol(const std::vector<PageLevel>& levels) {
  const std::vector<PageSymbol> symbols = symbolsOf(levels);
  return symbols.empty() ? std::string() : symbols.front().symbol;
}

// Rows at a price an earlier row has. Equal values are found by sorting the
// values; within each run of one value the keys decide, so that prices are
// compared on their digits.
void gatherPricesTwice(const std::vector<PageLevel>& levels, const std::vector<double>& values,
                       std::vector<std::size_t> priced, bool commaMarks, Gathered& g) {
  // Equal values are ordered by index, so that within a run the earlier row comes first and counts
  // as the original.
  std::sort(priced.begin(), priced.end(), [&](std::size_t a, std::size_t b) {
    return values[a] < values[b] || (values[a] == values[b] && a < b);
  });
  std::vector<std::pair<std::size_t, std::size_t>> twice;  // level, the earlier level
  // Each pass handles one run of equal values, from first up to but not including end, and the
  // next pass starts at its end.
  for (std::size_t first = 0; first < priced.size();) {
    std::size_t end = first + 1;
    while (end < priced.size() && values[priced[end]] == values[priced[first]]) ++end;
    std::vector<std::string> keys;
    // A run of one has nothing to compare with, so the second condition saves working out its key.
    for (std::size_t i = first; i < end && end - first > 1; ++i) {
      keys.push_back(decimalPrice(levels[priced[i]].price, commaMarks).key);
      // Looks for the newest key among those before it. A key's place in keys is its level's
      // offset from first, which leads back to the earlier level. If levels 2, 5 and 9 share one
      // key, the pairs are (5, 2) and (9, 2): both point to the first of them.
      const auto earlier = std::find(keys.begin(), keys.end() - 1, keys.back());
      if (earlier != keys.end() - 1) twice.emplace_back(priced[i], priced[first + static_cast<std::size_t>(earlier - keys.begin())]);
    }
    first = end;
  }
  // Goes back from price order to file order, so that the rows are listed ascending and the
  // example is the first repeat in the file.
  std::sort(twice.begin(), twice.end());
  for (const auto& [index, earlier] : twice) {
    const PageLevel& level = levels[index];
    // Only the first repeat is spelled out as an example; later ones just add their row.
    if (g.priceTwice.rows.empty()) {
      g.priceTwice.detail = shortened(level.price, kExampleCharacters) + " on " + rowLabel(level.row) +
                            " is the price " + shortened(levels[earlier].price, kExampleCharacters) +
                            " of " + rowLabel(levels[earlier].row);
    }
    g.priceTwice.rows.push_back(level.row);
  }
}

// Sorts the prices into unreadable, too long and usable. The first two kinds leave the loop early,
// so they take no part in the checks for decimals and for repeated prices.
void gatherRowPrices(const NotesFile& file, const std::vector<PriceReading>& prices,
                     const std::vector<PageLevel>& levels, Gathered& g) {
  // In a file separated by semicolons a comma inside a price is a decimal mark. gatherPricesTwice
  // needs the same setting to build its keys.
  const bool commaMarks = file.separator == ';';
  // Indexed like levels. Entries of unusable prices stay 0 but are not read, since later steps go
  // through priced.
  std::vector<double> values(levels.size());
  std::vector<std::size_t> priced;
  std::size_t mostDecimals = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const PageLevel& level = levels[i];
    const PriceReading& price = prices[i];
    if (price.reading == DecimalPrice::kNotDecimal) {
      if (g.priceNotDecimal.rows.empty()) g.priceNotDecimal.detail = quoted(level.price) + " on " + rowLabel(level.row);
      g.priceNotDecimal.rows.push_back(level.row);
      continue;
    }
    if (price.reading == DecimalPrice::kTooManyDigits) {
      g.priceTooLong.rows.push_back(level.row);
      continue;
    }
    if (price.decimalComma) g.decimalComma.rows.push_back(level.row);
    // Requires that a level whose price was read as usable has a value; reading an empty optional
    // here would be undefined.
    values[i] = *level.value;
    priced.push_back(i);
    mostDecimals = std::max(mostDecimals, price.decimals);
  }
  // Needs a second loop because the largest number of decimals is known only once all prices are
  // read. With 5258.50 and 5258.5 it is 2, so the row of 5258.5 is listed.
  for (const std::size_t i : priced) {
    if (prices[i].decimals >= mostDecimals) continue;
    if (g.fewerDecimals.rows.empty()) {
      g.fewerDecimals.detail = shortened(levels[i].price, kExampleCharacters) + " on " +
                               rowLabel(levels[i].row) + ", where other prices have " +
                               std::to_string(mostDecimals) + " decimals";
    }
    g.fewerDecimals.rows.push_back(levels[i].row);
  }
  gatherPricesTwice(levels, values, std::move(priced), commaMarks, g);
}

// Fills the findings on rows in one pass, then hands over to gatherRowPrices for those on prices.
// It reads file.rows by the index of a level, so there must be at least as many rows as levels.
void gatherRows(const NotesFile& file, const std::vector<PriceReading>& prices,
                const std::vector<PageLevel>& levels, const std::string& common, Gathered& g) {
  std::map<std::string, std::size_t> others;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const NotesRow& row = file.rows[i];
    const PageLevel& level = levels[i];
    // A row falls under at most one of the three symbol findings: an empty symbol or INVALID is
    // not also reported as another symbol, even if it is not the common one.
    if (level.symbol.empty()) {
      g.symbolEmpty.rows.push_back(row.number);
    } else if (level.symbol == "INVALID") {
      g.symbolInvalid.rows.push_back(row.number);
    } else if (level.symbol != common) {
      g.otherSymbol.rows.push_back(row.number);
      if (others.size() < kRowsNamed) ++others[level.symbol];
    }
    if (row.fieldCount != file.header.fields.size()) {
      // The first such row serves as the example in the detail.
      if (g.fieldCount.rows.empty()) {
        g.fieldCount.detail = rowLabel(row.number) + " has " + std::to_string(row.fieldCount);
      }
      g.fieldCount.rows.push_back(row.number);
    }
    if (row.unclosedQuote) g.quoteUnclosed.rows.push_back(row.number);
    if (row.textAfterQuote) g.textAfterQuote.rows.push_back(row.number);
    // A row of other fields has its colours out of place: said once as such.
    if (level.colorReplaced && row.fieldCount == file.header.fields.size()) g.colour.rows.push_back(row.number);
    if (level.lowContrast()) g.lowContrast.rows.push_back(row.number);
  }
  for (const auto& [symbol, rows] : others) {
    g.otherSymbol.detail += (g.otherSymbol.detail.empty() ? "" : ", ") + quoted(symbol) + ": " + counted(rows, "row", "rows");
  }
  gatherRowPrices(file, prices, levels, g);
}

// Bit i of each row the finding i concerns; the row's severity marks.
void markLevels(const std::vector<PageFinding>& findings, std::vector<PageLevel>& levels) {
  // The table below is sized by the last level, which an empty list does not have.
  if (levels.empty()) return;
  // Maps a row number to its level's index; levels.size() stands for no level. Levels on rows 2, 3
  // and 5 give six places, with 3 in those of rows 0, 1 and 4. The size is right only if the last
  // level has the highest row number, as the loop below writes without a check.
  std::vector<std::size_t> indexOfRow(levels.back().row + 1, levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) indexOfRow[levels[i].row] = i;
  for (std::size_t f = 0; f < findings.size(); ++f) {
    for (const std::size_t row : findings[f].rows) {
      // A finding may name a row that has no level; there is nothing to mark then.
      if (row >= indexOfRow.size() || indexOfRow[row] == levels.size()) continue;
      PageLevel& level = levels[indexOfRow[row]];
      // The shift needs f below 32. At most 21 findings can come together: 7 on placement, 8 on
      // the whole file and 6 more on rows. Keep that limit in mind when adding kinds.
      level.findings |= 1u << f;
      // Both flags are only ever switched on here, so a level in several findings keeps what an
      // earlier one set.
      level.importProblem = level.importProblem || findings[f].severity == FindingSeverity::kPlacement;
      level.differs = level.differs || findings[f].severity == FindingSeverity::kDifference;
    }
  }
}

}  // namespace

// Names the first kRowsNamed rows and counts the rest: of 12 rows ten are named, followed by "and
// 2 more". A single row reads "row 7".
std::string rowsText(const std::vector<std::size_t>& rows) {
  std::string text = rows.size() == 1 ? "row " : "rows ";
  const std::size_t named = std::min(rows.size(), kRowsNamed);
  for (std::size_t i = 0; i < named; ++i) text += (i > 0 ? ", " : "") + std::to_string(rows[i]);
  if (rows.size() > named) text += " and " + std::to_string(rows.size() - named) + " more";
  return text;
}

// The levels are changed as well as read: markLevels writes the findings' bits and flags into
// them.
std::vector<PageFinding> importFindings(const NotesFile& file, bool utf8Text,
                                        const std::vector<PriceReading>& prices,
                                        std::vector<PageLevel>& levels) {
  Gathered g;
  const std::string common = mostCommonSymbol(levels);
  // Gathering must come before describeRowFindings, whose titles count the gathered rows.
  gatherRows(file, prices, levels, common, g);
  gatherFileDifferences(file, utf8Text, g);
  describeRowFindings(g, file, common);
  std::vector<PageFinding> findings;
  // Goes through pointers so that the findings can be moved out; a list of the findings themselves
  // would hold constant copies. Placement problems come first, then the whole file's differences,
  // then the remaining kinds, and this order also fixes the bit numbers.
  for (PageFinding* finding : {&g.symbolEmpty, &g.symbolInvalid, &g.priceNotDecimal, &g.priceTooLong,
                               &g.priceTwice, &g.fieldCount, &g.quoteUnclosed}) {
    if (!finding->rows.empty()) findings.push_back(std::move(*finding));
  }
  for (PageFinding& finding : g.fileDifferences) findings.push_back(std::move(finding));
  for (PageFinding* finding : {&g.otherSymbol, &g.decimalComma, &g.fewerDecimals, &g.colour,
                               &g.textAfterQuote, &g.lowContrast}) {
    if (!finding->rows.empty()) findings.push_back(std::move(*finding));
  }
  // Must follow the last push_back, as bit numbers are places in this list. If price-twice and
  // other-symbol are the only findings, they have bits 0 and 1, and a row in both gets the value 3
  // from them.
  markLevels(findings, levels);
  return findings;
}

// Counts rows, not problems: a row with two placement problems counts once. Rows 3 and 5 of one
// finding and 5 and 8 of another give 3.
std::size_t placementProblemRows(const std::vector<PageFinding>& findings) {
  std::vector<std::size_t> rows;
  for (const PageFinding& finding : findings) {
    if (finding.severity != FindingSeverity::kPlacement) continue;
    rows.insert(rows.end(), finding.rows.begin(), finding.rows.end());
  }
  // std::unique drops only neighbouring duplicates, so the rows must be sorted first.
  std::sort(rows.begin(), rows.end());
  return static_cast<std::size_t>(std::unique(rows.begin(), rows.end()) - rows.begin());
}

}  // namespace viewer
