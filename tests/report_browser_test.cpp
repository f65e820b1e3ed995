// The HTML report as a browser renders it: headless Chromium loads the page
// of an export, and its DOM must hold one ladder mark and one table row per
// row of the notes file, with the row's price, note and colours. A screenshot
// stays in the test output folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "support/command_fixture.h"

namespace {

namespace fs = std::filesystem;

using eqtest::CommandRun;
using ReportBrowserTest = eqtest::CommandTest;

const fs::path kOutputDir = EQ_TEST_OUTPUT_DIR;

std::string chromium() {
  const char* setting = std::getenv("EQ_CHROMIUM");
  return setting != nullptr && setting[0] != '\0' ? setting : EQ_CHROMIUM;
}

// Chromium refuses to run as root inside its sandbox.
bool runsAsRoot() { return std::system("test \"$(id -u)\" = 0") == 0; }

// Runs headless Chromium on the page with `action` (--dump-dom > file, or
// --screenshot=file); true when it exits 0.
bool runChromium(const fs::path& page, const std::string& action, const fs::path& profile) {
  fs::remove_all(profile);
  fs::create_directories(profile);
  const std::string command =
      "timeout 120 '" + chromium() + "' --headless --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --hide-scrollbars --window-size=1280,1000 --user-data-dir='" + profile.string() + "'" +
      (runsAsRoot() ? " --no-sandbox" : "") + " " + action + " 'file://" + page.string() + "'" +
      " 2>>'" + (profile.parent_path() / "chromium.log").string() + "'";
  return std::system(command.c_str()) == 0;
}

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

class RenderedReport : public ReportBrowserTest {
 protected:
  // The report of an export, rendered; its DOM as Chromium serialises it.
  std::string renderedDom(const std::vector<std::string>& exportArgs, const std::string& name) {
    page_ = kOutputDir / (name + ".html");
    fs::create_directories(kOutputDir);
    std::vector<std::string> args = {"--quiet", "--report", page_.string()};
    args.insert(args.end(), exportArgs.begin(), exportArgs.end());
    result_ = run(args);
    const fs::path dom = workDir_ / "dom.html";
    const bool ran = runChromium(page_, "--dump-dom > '" + dom.string() + "'", workDir_ / "profile");
    EXPECT_TRUE(ran) << chromium() << " failed, see " << (workDir_ / "chromium.log");
    return hostsim::readFileBytes(dom).value_or("");
  }

  fs::path page_;
  CommandRun result_{};
};

TEST_F(RenderedReport, FuturesExampleShowsEveryRowOnTheLadderAndInTheTable) {
  const std::string dom = renderedDom(
      {"--out", outDir_.string(), examplePath("es-session-levels").string()}, "es-session-levels");
  ASSERT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  const auto rows = csvRows(hostsim::readFileBytes(outDir_ / "ESM5-ExportQuenlor.csv").value_or(""));
  ASSERT_EQ(rows.size(), 21u);
  const std::vector<std::string> marks = elements(dom, "<g class=\"mark", "</g>");
  const std::vector<std::string> tableRows = elements(dom, "<tr class=\"level\"", "</tr>");
  ASSERT_EQ(marks.size(), rows.size()) << dom.substr(0, 2000);
  ASSERT_EQ(tableRows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& price = rows[i][1];
    const std::string& note = rows[i][2];
    const std::string& foreground = rows[i][3];
    const std::string& background = rows[i][4];
    const std::string mark = markOf(marks, std::to_string(i + 1));
    EXPECT_NE(mark.find("data-price=\"" + price + "\""), std::string::npos) << mark;
    EXPECT_NE(mark.find(">" + price + "</text>"), std::string::npos) << mark;
    EXPECT_NE(mark.find(">" + note + "</text>"), std::string::npos) << mark;
    EXPECT_NE(mark.find("fill=\"" + background + "\""), std::string::npos) << mark;
    EXPECT_NE(mark.find("fill=\"" + foreground + "\">" + note), std::string::npos) << mark;
    const std::string& row = tableRows[i];
    EXPECT_NE(row.find("<td class=\"price\">" + price + "</td>"), std::string::npos) << row;
    EXPECT_NE(row.find("background:" + background + ";color:" + foreground + "\">" + note + "<"),
              std::string::npos)
        << row;
  }
  EXPECT_NE(markOf(marks, "5").find("class=\"mark merged\""), std::string::npos);
  EXPECT_NE(markOf(marks, "12").find("class=\"mark fill\""), std::string::npos);
  EXPECT_NE(markOf(marks, "3").find("class=\"mark offgrid\""), std::string::npos);
  EXPECT_NE(dom.find("\u25BE 5.48 ticks"), std::string::npos) << "POC to VWAP";

  const fs::path screenshot = kOutputDir / "es-session-levels.png";
  fs::remove(screenshot);
  ASSERT_TRUE(runChromium(page_, "--screenshot='" + screenshot.string() + "'", workDir_ / "profile"));
  EXPECT_EQ(hostsim::readFileBytes(screenshot).value_or("").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// Notes are text on the page, never markup.
TEST_F(RenderedReport, NotesStayText) {
  const std::string scenario = R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "2"},
      "drawings": {"2": {"lines": [{"price": 5250, "color": "#102030",
                                    "text": "<b>&amp;\"x\"</b><script>1</script>"}]}}})";
  std::ofstream(scenarioPath(), std::ios::binary) << scenario;
  const std::string dom =
      renderedDom({"--out", outDir_.string(), scenarioPath().string()}, "escaped-notes");
  EXPECT_EQ(result_.status, hostsim::kExportRan) << result_.err;
  EXPECT_EQ(dom.find("<b>&"), std::string::npos);
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  const std::string note = "&lt;b&gt;&amp;amp;\"x\"&lt;/b&gt;&lt;script&gt;1&lt;/script&gt;";
  EXPECT_EQ(elements(dom, "<g class=\"mark", "</g>").size(), 1u);
  EXPECT_NE(dom.find("fill=\"#ffffff\">" + note + "</text>"), std::string::npos);
  EXPECT_NE(dom.find("background:#102030;color:#ffffff\">" + note + "</span>"), std::string::npos);
}

TEST_F(RenderedReport, ErrorLinesStandOutInTheLog) {
  const std::string dom = renderedDom(
      {"--out", outDir_.string(), examplePath("missing-output-folder").string()}, "error-lines");
  EXPECT_EQ(result_.status, hostsim::kExportFailed);
  EXPECT_NE(dom.find("<details open=\"\">"), std::string::npos);
  EXPECT_NE(dom.find("<li class=\"error\">Error creating output data file : "
                     "notes/ESM5-levels.csv</li>"),
            std::string::npos);
  EXPECT_NE(dom.find("<li>export:in</li>"), std::string::npos);
  EXPECT_EQ(elements(dom, "<g class=\"mark", "</g>").size(), 0u);
}

}  // namespace
