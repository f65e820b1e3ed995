// The notes page as a browser renders it: headless Chromium loads hostsim's
// report of an export and the viewer's page of a notes file. Their DOM must
// hold one table row per row of the file, one ladder mark per row outside the
// fill bands, the bands, and the low-contrast marks. Screenshots in the light
// and the dark scheme stay in the test output folder.

#include <gtest/gtest.h>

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

const fs::path kOutputDir = EQ_TEST_OUTPUT_DIR;

// The fields of each row after the header, read without the command's reader.
std::vector<std::vector<std::string>> csvRows(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  const std::regex field("\"((?:[^\"]|\"\")*)\"(,|\r\n)");
  std::vector<std::string> row;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), field);
       it != std::sregex_iterator(); ++it) {
    row.push_back(std::regex_replace((*it)[1].str(), std::regex("\"\""), "\""));
    if ((*it)[2] == "\r\n") rows.push_back(std::exchange(row, {}));
  }
  rows.erase(rows.begin());
  return rows;
}

// Each element from `start` to the next `end`, in order.
std::vector<std::string> elements(const std::string& dom, const std::string& start,
                                  const std::string& end) {
  std::vector<std::string> found;
  for (std::size_t at = dom.find(start); at != std::string::npos; at = dom.find(start, at + 1)) {
    found.push_back(dom.substr(at, dom.find(end, at) + end.size() - at));
  }
  return found;
}

std::string markOf(const std::vector<std::string>& marks, const std::string& row) {
  for (const std::string& mark : marks) {
    if (mark.find("data-row=\"" + row + "\"") != std::string::npos) return mark;
  }
  return "";
}

// The DOM of a page as Chromium serialises it.
std::string renderedDom(const fs::path& page, const fs::path& workDir) {
  const fs::path dom = workDir / "dom.html";
  const bool ran = runChromium(page, "--dump-dom > '" + dom.string() + "'", workDir);
  EXPECT_TRUE(ran) << chromium() << " failed, see " << (workDir / "chromium.log");
  return hostsim::readFileBytes(dom).value_or("");
}

// The page in the light and in the dark scheme, as kOutputDir/<name>-light.png
// and -dark.png.
void expectScreenshotsInBothSchemes(const fs::path& page, const std::string& name,
                                    const fs::path& workDir) {
  std::map<std::string, std::string> shots;
  for (const char* scheme : {"light", "dark"}) {
    const fs::path screenshot = kOutputDir / (name + "-" + scheme + ".png");
    fs::remove(screenshot);
    // Blink's preferred colour scheme: 0 dark, 1 light.
    const std::string prefers = scheme == std::string("dark") ? "0" : "1";
    ASSERT_TRUE(runChromium(page, "--blink-settings=preferredColorScheme=" + prefers +
                                      " --screenshot='" + screenshot.string() + "'",
                            workDir));
    shots[scheme] = hostsim::readFileBytes(screenshot).value_or("");
    EXPECT_EQ(shots[scheme].substr(0, 8), "\x89PNG\r\n\x1a\n") << screenshot;
  }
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
  ASSERT_EQ(tableRows.size(), rows.size());
  EXPECT_EQ(elements(dom, "class=\"level", ">").size(), rows.size()) << "no other element is a level";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& price = rows[i][1];
    const std::string& note = rows[i][2];
    const std::string& row = tableRows[i];
    EXPECT_NE(row.find("data-price=\"" + price + "\""), std::string::npos) << row;
    EXPECT_NE(row.find("<td class=\"price\">" + price + "</td>"), std::string::npos) << row;
    EXPECT_NE(row.find("background:" + rows[i][4] + ";color:" + rows[i][3] + "\">" + note + "<"),
              std::string::npos)
        << row;
    EXPECT_NE(row.find("title=\"row " + std::to_string(i + 1) + " \u00B7 " + price), std::string::npos)
        << row;
    const auto low = lowContrast.find(std::to_string(i + 1));
    if (low == lowContrast.end()) {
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
  ASSERT_EQ(marks.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& price = rows[i][1];
    const std::string& note = rows[i][2];
    const std::string mark = markOf(marks, std::to_string(i + 1));
    EXPECT_NE(mark.find("data-price=\"" + price + "\""), std::string::npos) << mark;
    EXPECT_NE(mark.find(">" + price + "</text>"), std::string::npos) << mark;
    EXPECT_NE(mark.find("fill=\"" + rows[i][4] + "\""), std::string::npos) << mark;
    EXPECT_NE(mark.find("fill=\"" + rows[i][3] + "\">" + note + "</text>"), std::string::npos) << mark;
    const auto low = lowContrast.find(std::to_string(i + 1));
    EXPECT_EQ(mark.find("data-contrast=\"" + (low == lowContrast.end() ? "" : low->second) + "\"") !=
                  std::string::npos,
              low != lowContrast.end())
        << mark;
  }
}

class RenderedPage : public ReportBrowserTest {
 protected:
  // hostsim's report of an export, rendered.
  std::string reportDom(const std::vector<std::string>& exportArgs, const std::string& name) {
    page_ = kOutputDir / (name + ".html");
    fs::create_directories(kOutputDir);
    std::vector<std::string> args = {"--quiet", "--report", page_.string()};
    args.insert(args.end(), exportArgs.begin(), exportArgs.end());
    result_ = run(args);
    return renderedDom(page_, workDir_);
  }

  fs::path page_;
  CommandRun result_{};
};

class NoDesktop : public viewer::Desktop {
 public:
  bool ownsConsole() const override { return false; }
  bool openPage(const std::string&) override {
    ADD_FAILURE() << "a test opened a page";
    return false;
  }
  void waitForEnter() override { ADD_FAILURE() << "a test waited for Enter"; }
};

TEST_F(RenderedPage, ReportOfTheFuturesExampleShowsEveryRowOnTheLadderAndInTheTable) {
  const std::string dom = reportDom(
      {"--out", outDir_.string(), examplePath("es-session-levels").string()}, "es-session-levels");
  ASSERT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  const auto rows = csvRows(hostsim::readFileBytes(outDir_ / "ESM5-ExportQuenlor.csv").value_or(""));
  ASSERT_EQ(rows.size(), 21u);
  expectEveryRowInTheTable(dom, rows, kLowContrastRows);
  expectAMarkPerRow(dom, rows, kLowContrastRows);
  const std::vector<std::string> marks = elements(dom, "<g class=\"mark", "</g>");
  EXPECT_NE(markOf(marks, "5").find("class=\"mark merged\""), std::string::npos);
  EXPECT_NE(markOf(marks, "12").find("class=\"mark fill\""), std::string::npos);
  EXPECT_NE(markOf(marks, "3").find("class=\"mark offgrid lowcontrast\""), std::string::npos);
  EXPECT_NE(dom.find("\u25BE 5.48 ticks"), std::string::npos) << "POC to VWAP";
  EXPECT_NE(dom.find("Export Quenlor, interface 1455"), std::string::npos);
  EXPECT_EQ(dom.find("<g class=\"band"), std::string::npos);
  expectScreenshotsInBothSchemes(page_, "es-session-levels", workDir_);
}

TEST_F(RenderedPage, ViewerPageOfTheFuturesExampleShowsEveryRowOnTheLadderAndInTheTable) {
  const fs::path notes = workDir_ / "ESM5-ExportQuenlor.csv";
  fs::copy_file(kSourceDir / "tests" / "golden" / "es-session-levels.csv", notes);
  page_ = kOutputDir / "viewer-es-session-levels.html";
  fs::create_directories(kOutputDir);
  std::ostringstream out;
  std::ostringstream err;
  NoDesktop desktop;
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

// A rectangle of ten points: its 39 fill levels are one band on the ladder,
// and every row stays in the table.
TEST_F(RenderedPage, TallRectangleIsOneBand) {
  const std::string scenario = R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "3"},
      "drawings": {"3": {"rectangles": [{"prices": [5250, 5260], "color": "#3a3aff", "text": "SP"}]}}})";
  std::ofstream(scenarioPath(), std::ios::binary) << scenario;
  const std::string dom = reportDom({"--out", outDir_.string(), scenarioPath().string()}, "tall-rectangle");
  ASSERT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  const auto rows = csvRows(hostsim::readFileBytes(outDir_ / "ESM5-ExportQuenlor.csv").value_or(""));
  ASSERT_EQ(rows.size(), 41u);
  expectEveryRowInTheTable(dom, rows, {});
  const std::vector<std::string> marks = elements(dom, "<g class=\"mark", "</g>");
  ASSERT_EQ(marks.size(), 2u) << "the two edges, outside the band";
  EXPECT_NE(markOf(marks, "1").find(">SP UP</text>"), std::string::npos);
  EXPECT_NE(markOf(marks, "2").find(">SP DOWN</text>"), std::string::npos);
  const std::vector<std::string> bands = elements(dom, "<g class=\"band", "</g>");
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_NE(bands[0].find("data-count=\"39\" data-first=\"5250.25\" data-last=\"5259.75\""),
            std::string::npos)
      << bands[0];
  EXPECT_NE(bands[0].find("39 fill levels, 5250.25 to 5259.75"), std::string::npos) << bands[0];
}

// Notes are text on the page, never markup.
TEST_F(RenderedPage, NotesStayText) {
  const std::string scenario = R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "2"},
      "drawings": {"2": {"lines": [{"price": 5250, "color": "#102030",
                                    "text": "<b>&amp;\"x\"</b><script>1</script>"}]}}})";
  std::ofstream(scenarioPath(), std::ios::binary) << scenario;
  const std::string dom = reportDom({"--out", outDir_.string(), scenarioPath().string()}, "escaped-notes");
  EXPECT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  EXPECT_EQ(dom.find("<b>&"), std::string::npos);
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  const std::string note = "&lt;b&gt;&amp;amp;\"x\"&lt;/b&gt;&lt;script&gt;1&lt;/script&gt;";
  EXPECT_EQ(elements(dom, "<g class=\"mark", "</g>").size(), 1u);
  EXPECT_NE(dom.find("fill=\"#ffffff\">" + note + "</text>"), std::string::npos);
  EXPECT_NE(dom.find("background:#102030;color:#ffffff\">" + note + "</span>"), std::string::npos);
}

TEST_F(RenderedPage, AFailedExportSaysNoRowsAndItsErrorLinesStandOut) {
  const std::string dom = reportDom(
      {"--out", outDir_.string(), examplePath("missing-output-folder").string()}, "error-lines");
  EXPECT_EQ(result_.status, hostsim::kExportFailed);
  EXPECT_NE(dom.find("<details open=\"\">"), std::string::npos);
  EXPECT_NE(dom.find("<li class=\"error\">Error creating output data file : "
                     "notes/ESM5-levels.csv</li>"),
            std::string::npos);
  EXPECT_NE(dom.find("<li>export:in</li>"), std::string::npos);
  EXPECT_EQ(elements(dom, "<g class=\"mark", "</g>").size(), 0u);
  EXPECT_NE(dom.find("<p class=\"empty\">no rows: the export wrote no file</p>"), std::string::npos);
  EXPECT_NE(dom.find("<td colspan=\"7\">no rows: the export wrote no file</td>"), std::string::npos);
}

}  // namespace
