// The notes page as a browser renders it: headless Chromium loads hostsim's
// report of an export and the viewer's page of a notes file. Their DOM must
// hold one table row per row of the file, one ladder mark per row outside the
// fill bands, the bands, and the low-contrast marks. Screenshots in the light
// and the dark scheme stay in the test output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "support/command_fixture.h"
#include "support/headless_chromium.h"
#include "viewer/view_command.h"

namespace {

namespace fs = std::filesystem;

using eqtest::chromium;
using eqtest::CommandRun;
using eqtest::kSourceDir;
using eqtest::runChromium;
using ReportBrowserTest = eqtest::CommandTest;

// Screenshots go straight into this folder and pages into a subfolder per test, so screenshot
// names must differ between tests.
const fs::path kOutputDir = EQ_TEST_OUTPUT_DIR;

// A folder of the running test's own for its pages: tests run side by side,
// and two programs writing pages into one folder at once would meet at the
// temporary names beside them.
fs::path pagesDir() {
  // GoogleTest has a current test only while one runs, so this must be called from a test or its
  // fixture, not from a static initialiser.
  const fs::path dir = kOutputDir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  return dir;
}

// The fields of each row after the header, read without the command's reader.
std::vector<std::vector<std::string>> csvRows(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  // Matches one quoted field with the comma or CR LF behind it; inside the quotes, a quote counts
  // only when doubled. Unquoted fields and lines ending in LF alone do not match, so this reads
  // files of the study's own form, not the re-saved ones in tests/notes_files.
  const std::regex field("\"((?:[^\"]|\"\")*)\"(,|\r\n)");
  std::vector<std::string> row;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), field);
       it != std::sregex_iterator(); ++it) {
    // Undoes the doubling of quotes: a field written as "say ""hi""" is captured as say ""hi"" and
    // stored as say "hi".
    row.push_back(std::regex_replace((*it)[1].str(), std::regex("\"\""), "\""));
    // A field that ends in CR LF closes its row; the exchange hands the row over and leaves an
    // empty one for the next line.
    if ((*it)[2] == "\r\n") rows.push_back(std::exchange(row, {}));
  }
  // The header is quoted like the other lines and so was read as the first row. Without it,
  // rows[0] is the row that the pages number 1.
  rows.erase(rows.begin());
  return rows;
}

// Each element from `start` to the next `end`, in order.
std::vector<std::string> elements(const std::string& dom, const std::string& start,
                                  const std::string& end) {
  std::vector<std::string> found;
  // `start` is usually cut off inside the class attribute, so that elements with further class
  // words are found too. The search goes on one character after each hit, not after its end, so an
  // element nested in another is found as well.
  for (std::size_t at = dom.find(start); at != std::string::npos; at = dom.find(start, at + 1)) {
    found.push_back(dom.substr(at, dom.find(end, at) + end.size() - at));
  }
  return found;
}

std::string markOf(const std::vector<std::string>& marks, const std::string& row) {
  for (const std::string& mark : marks) {
    // The closing quote belongs to the key: without it, row 1 would also match rows 10 to 19.
    if (mark.find("data-row=\"" + row + "\"") != std::string::npos) return mark;
  }
  // An empty string holds none of the texts looked for, so a missing mark shows up as a failed
  // expectation in the caller.
  return "";
}

// The DOM of a page as Chromium serialises it.
std::string renderedDom(const fs::path& page, const fs::path& workDir) {
  const fs::path dom = workDir / "dom.html";
  // The DOM comes on standard output, so the extra arguments end in a redirection into the file.
  // The file has the same name for each page, and a later call in the same folder replaces it.
  const bool ran = runChromium(page, "--dump-dom > '" + dom.string() + "'", workDir);
  EXPECT_TRUE(ran) << chromium() << " failed, see " << (workDir / "chromium.log");
  // An unreadable file gives an empty DOM, on which the callers' element counts and searches fail
  // with their own messages.
  return hostsim::readFileBytes(dom).value_or("");
}

// The page in the light and in the dark scheme, as kOutputDir/<name>-light.png
// and -dark.png.
void expectScreenshotsInBothSchemes(const fs::path& page, const std::string& name,
                                    const fs::path& workDir) {
  std::map<std::string, std::string> shots;
  for (const char* scheme : {"light", "dark"}) {
    const fs::path screenshot = kOutputDir / (name + "-" + scheme + ".png");
    // A picture left by an earlier run would otherwise pass for this one's if Chromium wrote
    // nothing.
    fs::remove(screenshot);
    // Blink's preferred colour scheme: 0 dark, 1 light.
    const std::string prefers = scheme == std::string("dark") ? "0" : "1";
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(runChromium(page, "--blink-settings=preferredColorScheme=" + prefers +
                                      " --screenshot='" + screenshot.string() + "'",
                            workDir));
    shots[scheme] = hostsim::readFileBytes(screenshot).value_or("");
    // The eight bytes that open each PNG file; a missing picture was read as an empty string and
    // fails here too.
    EXPECT_EQ(shots[scheme].substr(0, 8), "\x89PNG\r\n\x1a\n") << screenshot;
  }
  // Equal bytes would mean that the page ignores the preferred colour scheme.
  EXPECT_NE(shots["light"], shots["dark"]) << "the schemes look alike";
}

// The notes of the futures example below 4.5:1, by row: white on green,
// orange, magenta, yellow, cyan (twice) and grey.
const std::map<std::string, std::string> kLowContrastRows = {
    {"1", "2.45"}, {"3", "1.97"}, {"4", "3.13"}, {"6", "1.07"},
    {"7", "1.25"}, {"8", "1.25"}, {"9", "3.94"}};

// One table row per row of the file, in order, with its price, note and
// colours; and the low-contrast ones marked with their ratio.
void expectEveryRowInTheTable(const std::string& dom, const std::vector<std::vector<std::string>>& rows,
                              const std::map<std::string, std::string>& lowContrast) {
  const std::vector<std::string> tableRows = elements(dom, "<tr class=\"level", "</tr>");
  // The loop indexes tableRows by the file's rows, so the counts must agree before it starts.
  ASSERT_EQ(tableRows.size(), rows.size());
  EXPECT_EQ(elements(dom, "class=\"level", ">").size(), rows.size()) << "no other element is a level";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Fields follow the file's columns: 1 price, 2 note, 3 foreground, 4 background; 0 is the
    // symbol.
    const std::string& price = rows[i][1];
    const std::string& note = rows[i][2];
    const std::string& row = tableRows[i];
    EXPECT_NE(row.find("data-price=\"" + price + "\""), std::string::npos) << row;
    EXPECT_NE(row.find("<td class=\"price\">" + price + "</td>"), std::string::npos) << row;
    // The tag bracket right behind the note proves that the cell holds the whole note and not just
    // its beginning. The note is compared as it stands in the file, so this suits only notes
    // without characters that HTML escapes; NotesStayText covers those.
    EXPECT_NE(row.find("background:" + rows[i][4] + ";color:" + rows[i][3] + "\">" + note + "<"),
              std::string::npos)
        << row;
    EXPECT_NE(row.find("title=\"row " + std::to_string(i + 1) + " \u00B7 " + price), std::string::npos)
        << row;
    // The map's keys are row numbers as text, counted from 1, while i counts from 0.
    const auto low = lowContrast.find(std::to_string(i + 1));
    if (low == lowContrast.end()) {
      // Searching for the bare word rules out the attribute and the visible remark at once.
      EXPECT_EQ(row.find("contrast"), std::string::npos) << row;
    } else {
      EXPECT_NE(row.find("data-contrast=\"" + low->second + "\""), std::string::npos) << row;
      EXPECT_NE(row.find("low contrast " + low->second + ":1"), std::string::npos) << row;
    }
  }
}

// One mark per row of the file, at its price, in its colours.
void expectAMarkPerRow(const std::string& dom, const std::vector<std::vector<std::string>>& rows,
                       const std::map<std::string, std::string>& lowContrast) {
  const std::vector<std::string> marks = elements(dom, "<g class=\"mark", "</g>");
  // Holds only for a file without a fill band, since a band stands for many rows with a single
  // element. TallRectangleIsOneBand therefore counts its marks itself.
  ASSERT_EQ(marks.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& price = rows[i][1];
    const std::string& note = rows[i][2];
    // Looked up by row number and not by position, so the order of the marks in the DOM does not
    // matter.
    const std::string mark = markOf(marks, std::to_string(i + 1));
    EXPECT_NE(mark.find("data-price=\"" + price + "\""), std::string::npos) << mark;
    EXPECT_NE(mark.find(">" + price + "</text>"), std::string::npos) << mark;
    EXPECT_NE(mark.find("fill=\"" + rows[i][4] + "\""), std::string::npos) << mark;
    EXPECT_NE(mark.find("fill=\"" + rows[i][3] + "\">" + note + "</text>"), std::string::npos) << mark;
    const auto low = lowContrast.find(std::to_string(i + 1));
    // Compares two booleans: whether the mark carries the ratio and whether the row is in the map.
    // Row 3 of the futures example is listed with 1.97, so its mark must hold
    // data-contrast="1.97".
    EXPECT_EQ(mark.find("data-contrast=\"" + (low == lowContrast.end() ? "" : low->second) + "\"") !=
                  std::string::npos,
              low != lowContrast.end())
        << mark;
  }
}

// Renders a report for a test and keeps the page's path and the command's result. reportDom does
// not judge the exit status, because one test expects a failed export; each test checks result_
// itself.
class RenderedPage : public ReportBrowserTest {
 protected:
  // hostsim's report of an export, rendered.
  std::string reportDom(const std::vector<std::string>& exportArgs, const std::string& name) {
    page_ = pagesDir() / (name + ".html");
    std::vector<std::string> args = {"--quiet", "--report", page_.string()};
    // The caller's arguments come last and hold the output folder and the scenario.
    args.insert(args.end(), exportArgs.begin(), exportArgs.end());
    result_ = run(args);
    return renderedDom(page_, workDir_);
  }

  // Set by reportDom, or by the test itself when the viewer writes the page; the screenshots are
  // taken from it.
  fs::path page_;
  CommandRun result_{};
};

// Stands in for the desktop so that the viewer can run unattended: opening a page or waiting for a
// key fails the test instead of starting a browser or hanging.
class NoDesktop : public viewer::Desktop {
 public:
  bool ownsConsole() const override { return false; }
  bool openPage(const std::string&) override {
    ADD_FAILURE() << "a test opened a page";
    return false;
  }
  void waitForEnter() override { ADD_FAILURE() << "a test waited for Enter"; }
};

// The export runs through the command, and the file it wrote is then the measure for the page:
// table and ladder are compared with rows read back by csvRows, not with a list kept here.
TEST_F(RenderedPage, ReportOfTheFuturesExampleShowsEveryRowOnTheLadderAndInTheTable) {
  const std::string dom = reportDom(
      {"--out", outDir_.string(), examplePath("es-session-levels").string()}, "es-session-levels");
  ASSERT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  const auto rows = csvRows(hostsim::readFileBytes(outDir_ / "ESM5-ExportQuenlor.csv").value_or(""));
  // Guards the row numbers used below, which mean something only for this set of rows.
  ASSERT_EQ(rows.size(), 21u);
  expectEveryRowInTheTable(dom, rows, kLowContrastRows);
  expectAMarkPerRow(dom, rows, kLowContrastRows);
  const std::vector<std::string> marks = elements(dom, "<g class=\"mark", "</g>");
  // The whole class attribute is compared, so these also fix the order of the class words and rule
  // out extra ones: row 5 is merged but neither off the grid nor low in contrast.
  EXPECT_NE(markOf(marks, "5").find("class=\"mark merged\""), std::string::npos);
  EXPECT_NE(markOf(marks, "12").find("class=\"mark fill\""), std::string::npos);
  EXPECT_NE(markOf(marks, "3").find("class=\"mark offgrid lowcontrast\""), std::string::npos);
  EXPECT_NE(dom.find("\u25BE 5.48 ticks"), std::string::npos) << "POC to VWAP";
  EXPECT_NE(dom.find("Export Quenlor, interface 1455"), std::string::npos);
  // Row 12 is a fill level yet has a mark of its own: this export has no band, which is also what
  // lets expectAMarkPerRow hold.
  EXPECT_EQ(dom.find("<g class=\"band"), std::string::npos);
  expectScreenshotsInBothSchemes(page_, "es-session-levels", workDir_);
}

// The same levels as in the report test, taken from the golden file and shown by the viewer, so
// both pages must meet the same expectations, low-contrast rows included.
TEST_F(RenderedPage, ViewerPageOfTheFuturesExampleShowsEveryRowOnTheLadderAndInTheTable) {
  const fs::path notes = workDir_ / "ESM5-ExportQuenlor.csv";
  // Works on a copy under the name an export would give it, beside the test's other files and away
  // from the source tree.
  fs::copy_file(kSourceDir / "tests" / "golden" / "es-session-levels.csv", notes);
  page_ = pagesDir() / "viewer-es-session-levels.html";
  std::ostringstream out;
  std::ostringstream err;
  NoDesktop desktop;
  // The file has no column for the tick size, so the ladder's grid has to come from the command
  // line.
  ASSERT_EQ(viewer::runViewer({"--quiet", "--tick", "0.25", "--out", page_.string(), notes.string()},
                              out, err, desktop),
            viewer::kFileImports)
      << err.str();
  const std::string dom = renderedDom(page_, workDir_);
  const auto rows = csvRows(hostsim::readFileBytes(notes).value_or(""));
  expectEveryRowInTheTable(dom, rows, kLowContrastRows);
  expectAMarkPerRow(dom, rows, kLowContrastRows);
  EXPECT_NE(dom.find("ExportQuenlorView " EQ_PROJECT_VERSION), std::string::npos);
  EXPECT_NE(dom.find("no import problems in 21 rows"), std::string::npos);
  expectScreenshotsInBothSchemes(page_, "viewer-es-session-levels", workDir_);
}

// The value of `name`="..." in an element's opening tag, or "" without it.
std::string attributeOf(const std::string& element, const std::string& name) {
  // The leading space makes the name match from its start: asking for "row" does not find
  // data-row.
  const std::string start = " " + name + "=\"";
  // Only the opening tag is searched, so attributes of nested elements do not count. It is taken
  // to end at the first closing bracket, even one inside an attribute's value.
  const std::size_t at = element.substr(0, element.find('>')).find(start);
  // An absent attribute and an empty one give the same answer, so an expected "" in the tables
  // below means "not marked" in either form.
  if (at == std::string::npos) return "";
  const std::size_t from = at + start.size();
  return element.substr(from, element.find('"', from) - from);
}

// Files a trader ends up with: saved again by a spreadsheet, edited by hand,
// with a blank line, two symbols, UTF-8 text. What the banner says, which
// findings the page lists in which order, which rows it marks with which.
struct TradersFile {
  const char* file;
  // The viewer's exit status: in the cases below, 1 goes with import problems and 0 with files
  // that merely differ from the study's form.
  int status;
  // The banner's second class word, compared exactly.
  const char* verdict;
  // A part of the banner's text; it may stop short of the full sentence.
  const char* says;
  // In the page's order, which is compared too.
  std::vector<std::string> findings;
  std::size_t rows;
  // Smaller than rows when the ladder cannot draw some prices: long-price has three rows and one
  // mark.
  std::size_t marks;
  // Several findings of a row are separated by spaces; rows left out of the map are not checked.
  std::map<std::string, std::string> marked;  // row -> its data-findings
  std::vector<std::string> shown;             // in the DOM as they stand
};

TEST_F(RenderedPage, TradersFilesSayAndMarkWhatEachRowWillDo) {
  // Low contrast is listed as a finding but not counted as a difference: spreadsheet-resaved has
  // four findings and its banner speaks of 3 differences. Row numbers count a blank line as well,
  // so the two rows of blank-line are numbered 1 and 3. In two-spellings, rows 3 and 5 are the two
  // that the banner counts as import problems.
  const TradersFile cases[] = {
      {"spreadsheet-resaved", 0, "ok", "no import problems in 21 rows; 3 differences from the study's file",
       {"quotes-dropped", "line-ends", "fewer-decimals", "low-contrast"}, 21, 21,
       {{"1", "low-contrast"}, {"2", "fewer-decimals"}, {"5", ""}},
       {"<td class=\"price\">5258.5</td>"}},
      {"byte-order-mark", 0, "ok", "no import problems in 21 rows; 1 difference", {"byte-order-mark", "low-contrast"},
       21, 21, {{"2", ""}}, {">Symbol</th>"}},
      {"semicolons-decimal-commas", 0, "ok", "5 differences",
       {"separator-line", "semicolons", "quotes-dropped", "decimal-comma", "fewer-decimals", "low-contrast"}, 21, 21,
       {{"1", "decimal-comma low-contrast"}, {"2", "decimal-comma fewer-decimals"}},
       {"<td class=\"price\">5258,5</td>", "data-price=\"5258,5\" data-row=\"2\""}},
      {"unquoted-comma-in-note", 1, "failed", "import problems on 1 row of 21",
       {"field-count", "quotes-dropped", "line-ends", "fewer-decimals", "low-contrast"}, 21, 21,
       {{"9", "field-count fewer-decimals low-contrast"}, {"8", "fewer-decimals low-contrast"}}, {}},
      {"two-spellings", 1, "failed", "import problems on 2 rows of 5", {"price-twice", "fewer-decimals"}, 5, 5,
       {{"1", "fewer-decimals"}, {"2", ""}, {"3", "price-twice"}, {"5", "price-twice fewer-decimals"}}, {}},
      {"two-symbols", 0, "ok", "1 difference", {"other-symbol"}, 5, 5, {{"2", "other-symbol"}, {"3", ""}},
       {"<span class=\"symbol\" data-rows=\"3\"><b>ESM5</b>", "<span class=\"symbol\" data-rows=\"2\"><b>NQM5</b>",
        "<td class=\"symbol\">NQM5</td>"}},
      {"blank-line", 0, "ok", "no import problems in 2 rows", {"blank-lines"}, 2, 2, {{"1", ""}, {"3", ""}},
       {"1 blank line"}},
      {"line-feeds", 0, "ok", "1 difference", {"line-ends", "low-contrast"}, 21, 21, {{"2", ""}},
       {"22 lines end with LF alone, not CR LF"}},
      {"utf8-text", 0, "ok", "1 difference", {"utf8"}, 1, 1, {{"1", ""}}, {"H\u00F6chst \u20AC</span>"}},
      {"long-price", 1, "failed", "import problems on 2 rows of 3", {"price-too-long"}, 3, 1,
       {{"1", ""}, {"2", "price-too-long"}, {"3", "price-too-long"}}, {"2 rows have no price the ladder can draw"}},
      {"header-only", 0, "neutral", "no rows: the file holds the header row only", {}, 0, 0, {}, {}},
  };
  for (const TradersFile& c : cases) {
    const fs::path notes = kSourceDir / "tests" / "notes_files" / (std::string(c.file) + ".csv");
    // Each case has a page of its own, so all of them can be looked at after the run.
    const fs::path page = pagesDir() / ("traders-" + std::string(c.file) + ".html");
    std::ostringstream out;
    std::ostringstream err;
    NoDesktop desktop;
    // No --tick is given here, unlike in the test of the futures example: the viewer has to manage
    // with the file alone.
    ASSERT_EQ(viewer::runViewer({"--out", page.string(), notes.string()}, out, err, desktop), c.status)
        << c.file << err.str();
    const std::string dom = renderedDom(page, workDir_);
    const std::vector<std::string> banner = elements(dom, "<div class=\"status", "</div>");
    // Exactly one banner, checked before banner[0] is used.
    ASSERT_EQ(banner.size(), 1u) << c.file;
    EXPECT_EQ(attributeOf(banner[0], "class"), std::string("status ") + c.verdict) << c.file;
    EXPECT_NE(banner[0].find(c.says), std::string::npos) << c.file << ": " << banner[0];
    std::vector<std::string> findings;
    for (const std::string& item : elements(dom, "<li class=\"finding", "</li>")) {
      findings.push_back(attributeOf(item, "data-finding"));
      // Each finding must also tell the reader what to do about it.
      EXPECT_NE(item.find("<p class=\"remedy\">"), std::string::npos) << c.file << ": " << item;
    }
    EXPECT_EQ(findings, c.findings) << c.file;
    // Ending at the first bracket keeps just the opening tags, which is all that attributeOf
    // reads.
    const std::vector<std::string> rows = elements(dom, "<tr class=\"level", ">");
    EXPECT_EQ(rows.size(), c.rows) << c.file;
    EXPECT_EQ(elements(dom, "<g class=\"mark", ">").size(), c.marks) << c.file;
    for (const auto& [row, marks] : c.marked) {
      // The init-capture copies the structured binding under its own name, since C++17 does not
      // let a lambda capture the binding itself.
      const auto tr = std::find_if(rows.begin(), rows.end(), [&, row = row](const std::string& element) {
        return attributeOf(element, "data-row") == row;
      });
      // Stops before the iterator is dereferenced when the page has no such row.
      ASSERT_NE(tr, rows.end()) << c.file << " row " << row;
      EXPECT_EQ(attributeOf(*tr, "data-findings"), marks) << c.file << " row " << row;
    }
    for (const std::string& text : c.shown) EXPECT_NE(dom.find(text), std::string::npos) << c.file << ": " << text;
  }
}

// A notes file of the study's form from rows of price, note, background and alignment.
std::string notesFile(const std::vector<std::vector<std::string>>& rows) {
  std::string file =
      "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\",\"Text Alignment\","
      "\"Notification Enabled\",\"Sound Notification Enabled\",\"Notification Is Repeatable\","
      "\"Delay Before Repeating\",\"Subscribing Offset\",\"Notification Sound\"\r\n";
  for (const std::vector<std::string>& row : rows) {
    // The symbol and the white foreground are fixed, and six empty fields fill the remaining
    // columns up to the header's twelve. Values go in as they are, so they must not contain
    // quotes.
    file += "\"ESM5\",\"" + row[0] + "\",\"" + row[1] + "\",\"#ffffff\",\"" + row[2] + "\",\"" + row[3] +
            "\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  }
  return file;
}

// Two files imported one after the other: the comparison's rows by change and
// price, the newer file's rows that it marks, and the gone levels on the ladder.
struct ComparedPair {
  const char* name;
  std::vector<std::vector<std::string>> older;
  std::vector<std::vector<std::string>> newer;
  // A part of the banner's text, as in TradersFile.
  const char* says;
  std::vector<std::string> changes;           // "added 5253.00", in the section's order
  // An empty value means that the row must carry no change.
  std::map<std::string, std::string> marked;  // row of the newer file -> its data-change
  // Gone levels have no row in the newer file, so they are named by price and not by row number.
  std::vector<std::string> goneMarks;         // prices on the ladder marked gone
};

TEST_F(RenderedPage, SinceAnOlderFileTheChangesAreMarkedByPrice) {
  const std::vector<std::vector<std::string>> base = {
      {"5252.00", "High", "#000080", "left"}, {"5251.00", "VWAP", "#000080", "left"},
      {"5250.00", "Low", "#000080", "left"}};
  // Copies the base rows and replaces one field. Indices count from 0 while the page counts from
  // 1: with(1, 1, "VWAP 2") changes the note of 5251.00, which the page marks as row 2.
  auto with = [&](std::size_t row, std::size_t field, const std::string& value) {
    std::vector<std::vector<std::string>> rows = base;
    rows[row][field] = value;
    return rows;
  };
  std::vector<std::vector<std::string>> added = base;
  // Appended at the end despite its highest price, so the page must mark it as row 4: numbers
  // follow the file, not the ladder.
  added.push_back({"5253.00", "New", "#000080", "left"});
  const std::vector<std::vector<std::string>> gone(base.begin(), base.begin() + 2);
  std::vector<std::vector<std::string>> twiceInOlder = base;
  // The second row at 5251.00 differs in note and colour, while the newer file holds only the
  // first. Expecting no change means that the first of the two is the one compared.
  twiceInOlder.push_back({"5251.00", "Other", "#800000", "left"});
  // The cases change one thing at a time: a row more or less, then note, colour, alignment and the
  // spelling of the price. Only the last of these leaves the level unchanged, since 5251.000 and
  // 5251.00 are the same price.
  const ComparedPair cases[] = {
      {"a level added", base, added, "1 added, 0 gone, 0 changed since older.csv", {"added 5253.00"},
       {{"4", "added"}, {"1", ""}}, {}},
      {"a level gone", base, gone, "0 added, 1 gone, 0 changed", {"gone 5250.00"}, {{"1", ""}, {"2", ""}},
       {"5250.00"}},
      {"a note changed", base, with(1, 1, "VWAP 2"), "0 added, 0 gone, 1 changed", {"changed 5251.00"},
       {{"2", "changed"}, {"1", ""}}, {}},
      {"a colour changed", base, with(0, 2, "#008000"), "1 changed", {"changed 5252.00"}, {{"1", "changed"}}, {}},
      {"an alignment changed", base, with(2, 3, "right"), "1 changed", {"changed 5250.00"}, {{"3", "changed"}},
       {}},
      {"the same price in another spelling", base, with(1, 0, "5251.000"), "no change since older.csv", {},
       {{"2", ""}}, {}},
      {"a price twice in the older file", twiceInOlder, base, "no change since older.csv", {}, {{"2", ""}}, {}},
      {"the same file twice", base, base, "no change since older.csv", {}, {{"1", ""}, {"2", ""}, {"3", ""}}, {}},
  };
  for (const ComparedPair& c : cases) {
    const fs::path older = workDir_ / "older.csv";
    const fs::path newer = workDir_ / "newer.csv";
    // Binary mode keeps CR LF as written on every platform. The temporary stream closes at the end
    // of the statement, so the file is complete before the viewer reads it, and the previous
    // case's content is gone.
    std::ofstream(older, std::ios::binary) << notesFile(c.older);
    std::ofstream(newer, std::ios::binary) << notesFile(c.newer);
    const fs::path page = pagesDir() / "since.html";
    std::ostringstream out;
    std::ostringstream err;
    NoDesktop desktop;
    viewer::runViewer({"--quiet", "--since", older.string(), "--out", page.string(), newer.string()}, out,
                      err, desktop);
    const std::string dom = renderedDom(page, workDir_);
    const std::vector<std::string> banner = elements(dom, "<div class=\"status", "</div>");
    ASSERT_EQ(banner.size(), 1u) << c.name << err.str();
    EXPECT_NE(banner[0].find(c.says), std::string::npos) << c.name << ": " << banner[0];
    std::vector<std::string> changes;
    for (const std::string& change : elements(dom, "<tr class=\"change\"", ">")) {
      // Joined into the form of ComparedPair::changes, such as "gone 5250.00".
      changes.push_back(attributeOf(change, "data-change") + " " + attributeOf(change, "data-price"));
    }
    EXPECT_EQ(changes, c.changes) << c.name;
    const std::vector<std::string> rows = elements(dom, "<tr class=\"level", ">");
    // A gone level must appear in the comparison and on the ladder, but not as a row of the table.
    EXPECT_EQ(rows.size(), c.newer.size()) << c.name << ": the table holds the newer file's rows alone";
    for (const auto& [row, change] : c.marked) {
      const auto tr = std::find_if(rows.begin(), rows.end(), [&, row = row](const std::string& element) {
        return attributeOf(element, "data-row") == row;
      });
      ASSERT_NE(tr, rows.end()) << c.name << " row " << row;
      EXPECT_EQ(attributeOf(*tr, "data-change"), change) << c.name << " row " << row;
    }
    std::vector<std::string> goneMarks;
    for (const std::string& mark : elements(dom, "<g class=\"mark", ">")) {
      // Collected in the order of the DOM; added and changed levels are passed over.
      if (attributeOf(mark, "data-change") == "gone") goneMarks.push_back(attributeOf(mark, "data-price"));
    }
    EXPECT_EQ(goneMarks, c.goneMarks) << c.name;
    // Both sides are booleans, so the legend must explain gone marks when there are some and leave
    // them out when there are none.
    EXPECT_EQ(dom.find("<i class=\"g\">") != std::string::npos, !c.goneMarks.empty())
        << c.name << ": the legend explains the marks the page uses";
  }
}

// A rectangle of ten points: its 39 fill levels are one band on the ladder,
// and every row stays in the table.
TEST_F(RenderedPage, TallRectangleIsOneBand) {
  // The value of input 4 matches the key under "drawings", so the export picks up this chart's
  // rectangle. From 5250 to 5260 in steps of 0.25 there are 41 levels: two edges and 39 fills
  // between them.
  const std::string scenario = R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "3"},
      "drawings": {"3": {"rectangles": [{"prices": [5250, 5260], "color": "#3a3aff", "text": "SP"}]}}})";
  std::ofstream(scenarioPath(), std::ios::binary) << scenario;
  const std::string dom = reportDom({"--out", outDir_.string(), scenarioPath().string()}, "tall-rectangle");
  ASSERT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  const auto rows = csvRows(hostsim::readFileBytes(outDir_ / "ESM5-ExportQuenlor.csv").value_or(""));
  ASSERT_EQ(rows.size(), 41u);
  // The empty map requires that no row is marked for low contrast.
  expectEveryRowInTheTable(dom, rows, {});
  const std::vector<std::string> marks = elements(dom, "<g class=\"mark", "</g>");
  ASSERT_EQ(marks.size(), 2u) << "the two edges, outside the band";
  // The edges are rows 1 and 2 of the file, ahead of the fill levels.
  EXPECT_NE(markOf(marks, "1").find(">SP UP</text>"), std::string::npos);
  EXPECT_NE(markOf(marks, "2").find(">SP DOWN</text>"), std::string::npos);
  const std::vector<std::string> bands = elements(dom, "<g class=\"band", "</g>");
  ASSERT_EQ(bands.size(), 1u);
  // The band ends one step inside each edge: from 5250.25 to 5259.75 in steps of 0.25 makes 39
  // levels.
  EXPECT_NE(bands[0].find("data-count=\"39\" data-high=\"5259.75\" data-low=\"5250.25\""),
            std::string::npos)
      << bands[0];
  EXPECT_NE(bands[0].find("39 fill levels, 5259.75 down to 5250.25"), std::string::npos) << bands[0];
}

// Notes are text on the page, never markup.
TEST_F(RenderedPage, NotesStayText) {
  // The note mixes tags, quotes, a script and an ampersand that already looks like an entity, so
  // that both missing escaping and skipping the ampersand would show.
  const std::string scenario = R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "2"},
      "drawings": {"2": {"lines": [{"price": 5250, "color": "#102030",
                                    "text": "<b>&amp;\"x\"</b><script>1</script>"}]}}})";
  std::ofstream(scenarioPath(), std::ios::binary) << scenario;
  const std::string dom = reportDom({"--out", outDir_.string(), scenarioPath().string()}, "escaped-notes");
  EXPECT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  EXPECT_EQ(dom.find("<b>&"), std::string::npos);
  // The page has no script of its own either, so a plain search for the tag is enough.
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  // The note as Chromium serialises a text node: brackets become entities, quotes stay as they
  // are, and the note's own entity has its ampersand escaped once more.
  const std::string note = "&lt;b&gt;&amp;amp;\"x\"&lt;/b&gt;&lt;script&gt;1&lt;/script&gt;";
  EXPECT_EQ(elements(dom, "<g class=\"mark", "</g>").size(), 1u);
  // The same text is expected in two places, in the ladder's mark here and in the table's cell
  // below.
  EXPECT_NE(dom.find("fill=\"#ffffff\">" + note + "</text>"), std::string::npos);
  EXPECT_NE(dom.find("background:#102030;color:#ffffff\">" + note + "</span>"), std::string::npos);
}

// The export fails for want of its output folder, yet the report is still written and must explain
// itself. There are no rows to compare, so the checks are on the log and on the texts that replace
// ladder and table.
TEST_F(RenderedPage, AFailedExportSaysNoRowsAndItsErrorLinesStandOut) {
  const std::string dom = reportDom(
      {"--out", outDir_.string(), examplePath("missing-output-folder").string()}, "error-lines");
  EXPECT_EQ(result_.status, hostsim::kExportFailed);
  // The log is unfolded from the start; Chromium writes the bare attribute as an empty value.
  EXPECT_NE(dom.find("<details open=\"\">"), std::string::npos);
  EXPECT_NE(dom.find("<li class=\"error\">Error creating output data file : "
                     "notes/ESM5-levels.csv</li>"),
            std::string::npos);
  // An ordinary log line carries no class, which is what sets the error line apart.
  EXPECT_NE(dom.find("<li>export:in</li>"), std::string::npos);
  EXPECT_EQ(elements(dom, "<g class=\"mark", "</g>").size(), 0u);
  // The ladder and, in the next check, the table each say why they are empty.
  EXPECT_NE(dom.find("<p class=\"empty\">no rows: the export wrote no file</p>"), std::string::npos);
  EXPECT_NE(dom.find("<td colspan=\"8\">no rows: the export wrote no file</td>"), std::string::npos);
}

}  // namespace
