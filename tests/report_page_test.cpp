// hostsim's page of an export (--report), read as text: bounded for any price
// and tick, long fill runs as one band, where each level came from, "no rows"
// in words, and whole UTF-8 characters throughout.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "notes_page/html_page.h"
#include "notes_page/page_text.h"
#include "support/command_fixture.h"

namespace {

namespace fs = std::filesystem;

using eqtest::CommandRun;
using ReportPageTest = eqtest::CommandTest;

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

class ReportOf : public ReportPageTest {
 protected:
  // The page of a scenario's export.
  std::string pageOf(const std::string& scenario, int status = hostsim::kExportRan) {
    const fs::path page = workDir_ / "report.html";
    const CommandRun result = runScenarioText(scenario, {"--quiet", "--report", page.string()});
    EXPECT_EQ(result.status, status) << result.err;
    return hostsim::readFileBytes(page).value_or("");
  }
};

// A line at a price, or with a tick size, at which the doubles cannot step by
// a tick: once the ladder's grid and its widening to eight ticks ran for ever.
// A price of more than 15 significant digits is not drawn, and the ladder says so.
TEST_F(ReportOf, ExtremePricesAndTicksFinishWithinSeconds) {
  const struct {
    const char* price;
    const char* tickSize;
    bool drawn;
  } cases[] = {{"1e14", "0.25", true},          {"1e17", "0.25", false}, {"1e30", "0.25", false},
               {"3.4028234e38", "0.25", false}, {"5250", "1e-17", true}, {"5250", "1e-45", true}};
  for (const auto& c : cases) {
    const std::string scenario = std::string(R"({"chart": {"symbol": "ESM5", "tickSize": )") +
                                 c.tickSize + R"(}, "inputs": {"4": "2"}, "drawings": {"2": {"lines": [
        {"price": )" + c.price + R"(, "text": "far"}]}}})";
    const auto start = std::chrono::steady_clock::now();
    const std::string page = pageOf(scenario);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.price << " " << c.tickSize;
    EXPECT_EQ(count(page, "<tr class=\"level"), 1u) << c.price << " " << c.tickSize;
    EXPECT_EQ(count(page, "<g class=\"mark"), c.drawn ? 1u : 0u) << c.price << " " << c.tickSize;
    EXPECT_EQ(count(page, "1 row has no price the ladder can draw"), c.drawn ? 0u : 1u) << c.price;
  }
}

// A rectangle of ten points: 39 fill levels between its edges.
TEST_F(ReportOf, ATallRectanglesFillsAreOneBandAndEveryRowStaysInTheTable) {
  const std::string page = pageOf(R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "3"},
      "drawings": {"3": {"rectangles": [{"prices": [5250, 5260], "color": "#3a3aff", "text": "SP"}]}}})");
  EXPECT_EQ(count(page, "<tr class=\"level"), 41u);
  EXPECT_EQ(count(page, "<g class=\"band\""), 1u);
  EXPECT_NE(page.find("<g class=\"band\" data-count=\"39\" data-high=\"5259.75\" data-low=\"5250.25\""),
            std::string::npos);
  EXPECT_EQ(count(page, "<g class=\"mark"), 2u) << "the two edges";
}

TEST_F(ReportOf, HoverNamesRowPriceNoteColoursAndSource) {
  const fs::path page = workDir_ / "report.html";
  ASSERT_EQ(runExample("es-session-levels", {"--quiet", "--report", page.string()}).status,
            hostsim::kExportRan);
  const std::string html = hostsim::readFileBytes(page).value_or("");
  EXPECT_NE(html.find("title=\"row 5 \u00B7 5254.75 \u00B7 Prior Day POC/Naked POC \u00B7 #ffffff on "
                      "#8000ff \u00B7 from level slot 5; chart 2, line &quot;Naked POC&quot;\""),
            std::string::npos);
  EXPECT_NE(html.find("<title>row 12 \u00B7 5261.25 \u00B7 * \u00B7 #ffffff on #3a3aff \u00B7 from chart "
                      "3, rectangle &quot;SP&quot;</title>"),
            std::string::npos);
  EXPECT_NE(html.find("Export Quenlor, interface 1455"), std::string::npos);
  EXPECT_NE(html.find("@media (prefers-color-scheme: dark)"), std::string::npos);
  EXPECT_NE(html.find("@media print"), std::string::npos);
  EXPECT_NE(html.find("Content-Security-Policy"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST_F(ReportOf, NoRowsAreSaidInWords) {
  const struct {
    const char* name;
    std::string scenario;
    int status;
    const char* words;
  } cases[] = {
      {"failed export", R"({"chart": {"symbol": "ESM5"}, "inputs": {"1": "no/such/folder/x.csv"}})",
       hostsim::kExportFailed, "no rows: the export wrote no file"},
      {"header only", R"({"chart": {"symbol": "ESM5"}})", hostsim::kExportRan,
       "no rows: the file holds the header row only"},
  };
  for (const auto& c : cases) {
    const std::string page = pageOf(c.scenario, c.status);
    EXPECT_EQ(count(page, c.words), 2u) << c.name << ": on the ladder and in the table";
    EXPECT_EQ(count(page, "class=\"level"), 0u) << c.name;
  }
}

// The study keeps 500 bytes of a log line, which can end inside a character.
TEST_F(ReportOf, ALogLineCutInsideACharacterEndsAtTheLastWholeOne) {
  std::string note;
  for (int i = 0; i < 300; ++i) note += "\xC3\xA9";  // é
  const std::string page = pageOf(R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "2"},
      "drawings": {"2": {"lines": [{"price": 1, "text": ")" + note + R"("}]}}})");
  ASSERT_NE(page.find("writeLine level[1.00]"), std::string::npos);
  EXPECT_TRUE(isValidUtf8(page));
  EXPECT_NE(page.find(note.substr(0, 2 * kNoteCharacters) + "\u2026<span class=\"cut\">(200 more characters)</span>"),
            std::string::npos) << "the row's note cut after whole characters, saying how many it left out";
}

}  // namespace
