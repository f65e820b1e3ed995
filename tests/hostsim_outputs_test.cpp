// What hostsim writes beside its log: the JSON summary of an export and the
// listing of the study's inputs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "support/command_fixture.h"

namespace {

namespace fs = std::filesystem;

using eqtest::CommandRun;
using Json = nlohmann::json;
using HostsimOutputsTest = eqtest::CommandTest;

TEST_F(HostsimOutputsTest, JsonSummaryOfTheFuturesExampleHoldsTheFileAndItsRows) {
  const fs::path json = workDir_ / "summary.json";
  const CommandRun result = runExample("es-session-levels", {"--json", json.string()});
  ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
  // The file is read back from disk, so the checks below cover what was written and not what the
  // program held in memory.
  const Json summary = Json::parse(hostsim::readFileBytes(json).value_or(""));
  EXPECT_EQ(summary["status"], 0);
  EXPECT_EQ(summary["summary"],
            "summary: wrote ESM5-ExportQuenlor.csv (1755 bytes): 21 rows, 2 levels merged");
  // A braced list of pairs whose first halves are strings becomes a JSON object, and the
  // comparison covers the whole object: an added, renamed or missing key fails it as much as a
  // wrong number.
  EXPECT_EQ(summary["file"],
            Json({{"path", "ESM5-ExportQuenlor.csv"}, {"rows", 21}, {"bytes", 1755},
                  {"complete", true}}));
  EXPECT_EQ(summary["levelsMerged"], 2);
  EXPECT_EQ(summary["fillLevels"], 8);
  EXPECT_EQ(summary["errors"], Json::array());
  EXPECT_EQ(summary["warnings"], Json::array());
  // ASSERT rather than EXPECT, since the const operator[] used below does not check an array
  // index: rows 4 and 20 may be read only once the count of 21 is known.
  ASSERT_EQ(summary["rows"].size(), 21u);
  // This row has all twelve columns as keys: unset ones hold an empty text, and the price is the
  // text 5254.75, not a number.
  EXPECT_EQ(summary["rows"][4],
            Json({{"Symbol", "ESM5"}, {"Price Level", "5254.75"}, {"Note", "Prior Day POC/Naked POC"},
                  {"Foreground Color", "#ffffff"}, {"Background Color", "#8000ff"},
                  {"Text Alignment", "left"}, {"Notification Enabled", ""},
                  {"Sound Notification Enabled", ""}, {"Notification Is Repeatable", ""},
                  {"Delay Before Repeating", ""}, {"Subscribing Offset", ""},
                  {"Notification Sound", ""}}));
  EXPECT_EQ(summary["rows"][20]["Note"], "*");
}

// With "-" standard output holds the JSON alone; errors and warnings stay on
// standard error and in the JSON.
TEST_F(HostsimOutputsTest, JsonOnStandardOutputOfAFailedExportListsItsErrors) {
  const CommandRun result = runExample("missing-output-folder", {"--json", "-"});
  EXPECT_EQ(result.status, hostsim::kExportFailed);
  // Json::parse accepts one value and nothing after it, so this also proves that no log text was
  // mixed into standard output.
  const Json summary = Json::parse(result.out);
  EXPECT_EQ(summary["status"], 1);
  EXPECT_EQ(summary["exportEnded"], false);
  // With no file written the key holds null instead of an object, and rows below is an empty array
  // rather than absent, so both keys can be looked up after a failure too.
  EXPECT_EQ(summary["file"], nullptr);
  EXPECT_EQ(summary["errors"], Json({"Error creating output data file : notes/ESM5-levels.csv"}));
  EXPECT_EQ(summary["rows"], Json::array());
  EXPECT_EQ(result.err, "[ERROR] Error creating output data file : notes/ESM5-levels.csv\n");
}

// The study keeps 500 bytes of a log line, which can end inside a character;
// the summary stays valid JSON.
TEST_F(HostsimOutputsTest, JsonSummaryOfALogLineCutInsideACharacterIsValid) {
  std::string note;
  // Each é takes two bytes, so the note has 600 bytes and passes the 500-byte limit; a cut between
  // C3 and A9 leaves half a character, which nlohmann::json by default refuses to write out.
  for (int i = 0; i < 300; ++i) note += "\xC3\xA9";  // é
  const CommandRun result = runScenarioText(
      R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "2"}, "drawings": {"2": {"lines": [{"price": 1, "text": ")" +
          note + R"("}]}}})",
      {"--json", "-", "--quiet"});
  ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
  const Json summary = Json::parse(result.out);
  // The cut concerns the log line alone: the row still carries all 600 bytes of the note.
  EXPECT_EQ(summary["rows"][0]["Note"], note);
  EXPECT_EQ(summary["warnings"], Json::array());
}

// An output that would take the place of an input or of another output is a
// usage error: nothing at all is written, not even the JSON, and no export
// runs. Existing files are compared by identity (a hard link is the same
// file), new ones by name as the system reads it.
TEST_F(HostsimOutputsTest, OverlappingOutputsAreRefusedAndNothingIsWritten) {
  const fs::path scenario = scenarioPath();
  fs::copy_file(examplePath("es-session-levels"), scenario);
  const fs::path module = workDir_ / fs::path(EQ_MODULE_PATH).filename();
  fs::copy_file(EQ_MODULE_PATH, module);
  const fs::path notes = outDir_ / "ESM5-ExportQuenlor.csv";
  const std::string oldNotes = "\"Symbol\"\r\nthe notes file of the last export\r\n";
  const fs::path page = workDir_ / "r.html";
  const fs::path dotted = workDir_ / "." / "r.html";
  enum class Notes { kOld, kAbsent, kLinkToScenario };
  const struct {
    const char* name;
    std::vector<std::string> outputs;
    Notes notesFile;
  } cases[] = {
      {"report over the scenario", {"--report", scenario.string()}, Notes::kOld},
      {"json over the scenario", {"--json", scenario.string()}, Notes::kOld},
      {"report over the module", {"--report", module.string()}, Notes::kOld},
      {"report over the notes file", {"--report", notes.string()}, Notes::kOld},
      {"json over the notes file", {"--json", notes.string()}, Notes::kOld},
      {"json over the notes file still to be made", {"--json", notes.string()}, Notes::kAbsent},
      {"report and json at one new name", {"--report", page.string(), "--json", dotted.string()},
       Notes::kOld},
      {"notes file a link to the scenario", {"--json", page.string()}, Notes::kLinkToScenario},
  };
  const std::string scenarioBytes = hostsim::readFileBytes(scenario).value_or("");
  const std::string moduleBytes = hostsim::readFileBytes(module).value_or("");
  for (const auto& c : cases) {
    fs::remove(notes);
    if (c.notesFile == Notes::kOld) std::ofstream(notes, std::ios::binary) << oldNotes;
    if (c.notesFile == Notes::kLinkToScenario) fs::create_hard_link(scenario, notes);
    std::vector<std::string> args = {"--module", module.string(), "--out", outDir_.string()};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    args.push_back(scenario.string());
    const CommandRun result = run(args);
    EXPECT_EQ(result.status, hostsim::kCommandError) << c.name;
    EXPECT_EQ(result.err.rfind("hostsim: ", 0), 0u) << c.name << ": " << result.err;
    EXPECT_NE(result.err.find(": it is the same file as "), std::string::npos) << c.name << ": " << result.err;
    EXPECT_EQ(result.out.find("pick of the menu entry"), std::string::npos) << c.name;
    EXPECT_EQ(hostsim::readFileBytes(scenario), scenarioBytes) << c.name;
    EXPECT_EQ(hostsim::readFileBytes(module), moduleBytes) << c.name;
    EXPECT_FALSE(fs::exists(page)) << c.name;
    if (c.notesFile == Notes::kOld) {
      EXPECT_EQ(hostsim::readFileBytes(notes), oldNotes) << c.name;
    }
    const std::vector<fs::path> expected =
        c.notesFile == Notes::kAbsent ? std::vector<fs::path>{} : std::vector<fs::path>{notes};
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(outDir_), {}), expected) << c.name;
  }
}

TEST_F(HostsimOutputsTest, InputsAreListedWithTypeAndDefault) {
  const CommandRun listed = run({"inputs"});
  ASSERT_EQ(listed.status, hostsim::kExportRan) << listed.err;
  EXPECT_EQ(run({"--list-inputs"}).out, listed.out);
  // Each entry is searched with its padding and line end, so the column widths are pinned too. No
  // scenario is given here, so Symbol has no text and the file name starts at the hyphen.
  for (const char* line :
       {"index  name                               type       default\n",
        "    0  Symbol                             text       (no text)\n",
        "    1  Export File Name (Data directory)  text       \"-ExportQuenlor.csv\"\n",
        "    2  Foreground Text Color              colour     #ffffff\n",
        "    3  Text Align                         list       left (of left center right)\n",
        "    8  Import Single Print                yes/no     yes\n",
        "   39  Level No 10                        text       \"Title No 10\"\n",
        "   98  Value No 29                        reference  chart 0, study 0, subgraph 0\n"}) {
    EXPECT_NE(listed.out.find(line), std::string::npos) << line << listed.out;
  }
  // One heading line and the inputs 0 to 98 make 1 + 99 = 100 line ends.
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 100);
}

// A scenario gives the chart, so the defaults that follow its symbol.
TEST_F(HostsimOutputsTest, InputsAsJsonFollowTheScenariosChart) {
  const CommandRun listed =
      run({"inputs", "--json", "-", examplePath("es-session-levels").string()});
  ASSERT_EQ(listed.status, hostsim::kExportRan) << listed.err;
  const Json inputs = Json::parse(listed.out);
  ASSERT_EQ(inputs.size(), 99u);
  EXPECT_EQ(inputs[0], Json({{"index", 0}, {"name", "Symbol"}, {"type", "text"}, {"default", "ESM5"}}));
  EXPECT_EQ(inputs[1]["default"], "ESM5-ExportQuenlor.csv");
  EXPECT_EQ(inputs[3]["default"], Json({{"chosen", "left"}, {"items", {"left", "center", "right"}}}));
  EXPECT_EQ(inputs[4]["default"], nullptr);
  // Defaults take the JSON type that fits: the listing's yes is true here, a colour stays a text,
  // and a reference becomes an object of three numbers.
  EXPECT_EQ(inputs[10], Json({{"index", 10}, {"name", "Fill Single Print"}, {"type", "yes/no"},
                              {"default", true}}));
  EXPECT_EQ(inputs[13]["default"], "#ff00ff");
  EXPECT_EQ(inputs[14]["default"], Json({{"chart", 0}, {"study", 0}, {"subgraph", 0}}));
}

}  // namespace
