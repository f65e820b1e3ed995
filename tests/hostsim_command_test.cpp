// The hostsim command, run in-process against the built module: a bundled
// example end to end against golden output, the configuration-error example,
// and the scenarios and command lines it must refuse before any export.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/cli_run.h"
#include "hostsim/file_bytes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = EQ_SOURCE_DIR;

std::string readBytes(const fs::path& path) {
  return hostsim::readFileBytes(path).value_or("");
}

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

class HostsimCommandTest : public ::testing::Test {
 protected:
  HostsimCommandTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    workDir_ = fs::temp_directory_path() / "eq-hostsim-tests" / name;
    fs::remove_all(workDir_);
    outDir_ = workDir_ / "out";
    fs::create_directories(outDir_);
  }

  CommandRun run(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    const int status = hostsim::runCommand(args, out, err);
    return CommandRun{status, out.str(), err.str()};
  }

  CommandRun runExample(const std::string& name) const {
    return run({"--out", outDir_.string(), (kSourceDir / "examples" / (name + ".json")).string()});
  }

  CommandRun runScenarioText(const std::string& text) const {
    const fs::path scenario = workDir_ / "scenario.json";
    std::ofstream(scenario, std::ios::binary) << text;
    return run({"--out", outDir_.string(), scenario.string()});
  }

  bool outDirIsEmpty() const { return fs::is_empty(outDir_); }

  fs::path workDir_;
  fs::path outDir_;
};

TEST_F(HostsimCommandTest, FuturesExampleMatchesItsGoldenLogAndFile) {
  const CommandRun result = runExample("es-session-levels");
  EXPECT_EQ(result.status, hostsim::kExportRan);
  EXPECT_EQ(result.err, "");
  const fs::path golden = kSourceDir / "tests" / "golden";
  EXPECT_EQ(result.out, readBytes(golden / "es-session-levels.log"));
  EXPECT_EQ(readBytes(outDir_ / "ESM5-ExportQuenlor.csv"),
            readBytes(golden / "es-session-levels.csv"));
}

TEST_F(HostsimCommandTest, MissingFolderExampleFailsWithTheModulesErrorLine) {
  const CommandRun result = runExample("missing-output-folder");
  EXPECT_EQ(result.status, hostsim::kExportFailed);
  EXPECT_NE(result.out.find("[log]   export:in\n"
                            "[ERROR] Error creating output data file : notes/ESM5-levels.csv\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("export:out"), std::string::npos);
  EXPECT_NE(result.out.find("summary: export failed: 1 error line; no file written\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(outDirIsEmpty());
}

TEST_F(HostsimCommandTest, ModuleGivenByRelativePathIsLoadedBeforeTheRunMovesFolders) {
  const std::string module = fs::relative(fs::path(EQ_MODULE_PATH)).string();
  const CommandRun result = run({"--module", module, "--out", outDir_.string(),
                                 (kSourceDir / "examples" / "es-session-levels.json").string()});
  EXPECT_EQ(result.status, hostsim::kExportRan) << result.err;
  EXPECT_TRUE(fs::exists(outDir_ / "ESM5-ExportQuenlor.csv"));
}

// The host shows a list input's declared item as chosen, so a scenario that
// leaves "Text Align" alone exports its default.
TEST_F(HostsimCommandTest, TextAlignExportsTheDeclaredItemUnlessAnotherIsChosen) {
  const struct {
    const char* extraInput;
    const char* alignment;
  } cases[] = {{"", "left"}, {R"(, "Text Align": "right")", "right"}};
  for (const auto& c : cases) {
    const CommandRun result = runScenarioText(
        std::string(R"json({"chart": {"symbol": "ESM5"}, "inputs": {
            "Export File Name (Data directory)": "a.csv", "Charts with graph": "2")json") +
        c.extraInput +
        R"(}, "drawings": {"2": {"lines": [{"price": 5250.0, "text": "Weekly Open"}]}}})");
    ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
    const std::string row =
        std::string("\"ESM5\",\"5250.00\",\"Weekly Open\",\"#ffffff\",\"#000000\",\"") +
        c.alignment + "\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string file = readBytes(outDir_ / "a.csv");
    ASSERT_GE(file.size(), row.size());
    EXPECT_EQ(file.substr(file.size() - row.size()), row);
  }
}

// A fill cut short is an error line, though the export ends and its file stays.
TEST_F(HostsimCommandTest, ErrorLineOfAnExportThatEndsStillFailsTheCommand) {
  const CommandRun result = runScenarioText(
      R"({"chart": {"symbol": "ESM5", "tickSize": 0.25}, "inputs": {"Charts with graph": "2"},
          "drawings": {"2": {"rectangles": [{"prices": [1000, 5000], "text": "SP"}]}}})");
  EXPECT_EQ(result.status, hostsim::kExportFailed);
  EXPECT_NE(result.out.find("[ERROR] Single print fill stopped after 10000 levels\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("\nsummary: wrote ESM5-ExportQuenlor.csv (670378 bytes): 10002 rows, "
                            "0 levels merged; 1 error line above\n"),
            std::string::npos)
      << result.out.substr(result.out.size() - 200);
}

struct BadScenario {
  const char* label;
  const char* scenario;
  const char* message;  // what follows the scenario's path in the error
};

void PrintTo(const BadScenario& bad, std::ostream* os) { *os << bad.label; }

class BadScenarioTest : public HostsimCommandTest,
                        public ::testing::WithParamInterface<BadScenario> {};

TEST_P(BadScenarioTest, IsRefusedNamingTheFieldAndNoExportRuns) {
  const BadScenario& bad = GetParam();
  const CommandRun result = runScenarioText(bad.scenario);
  EXPECT_EQ(result.status, hostsim::kCommandError);
  const std::string expected =
      "hostsim: invalid scenario: " + (workDir_ / "scenario.json").string() + ": " + bad.message +
      "\nhostsim: no export was run\n";
  EXPECT_EQ(result.err, expected);
  EXPECT_EQ(result.out.find("export:in"), std::string::npos) << result.out;
  EXPECT_TRUE(outDirIsEmpty());
}

const BadScenario kBadScenarios[] = {
    {"NotJson", R"({"chart": })",
     "not valid JSON: parse error at line 1, column 11: syntax error while parsing value - "
     "unexpected '}'; expected '[', '{', or a literal"},
    {"UnknownTopField", R"({"input": {}})",
     "input: unknown field (expected one of: description, chart, inputs, subgraphs, drawings)"},
    {"MisspeltChartField", R"({"chart": {"tickSise": 0.25}})",
     "chart.tickSise: unknown field (expected one of: number, symbol, tickSize, valueFormat, "
     "currentBarIndex)"},
    {"ChartNumberAsText", R"({"chart": {"number": "1"}})",
     "chart.number: expected a whole number from -2147483648 to 2147483647, got \"1\""},
    {"ZeroTickSize", R"({"chart": {"tickSize": 0}})",
     "chart.tickSize: expected a tick size above 0, got 0"},
    {"UnknownInputName", R"({"inputs": {"Colour No 1": "#ff0000"}})",
     "inputs[\"Colour No 1\"]: no input has this name (names are written as the study shows "
     "them, like \"Level No 1\", or give the input's index)"},
    {"InputIndexOutOfRange", R"({"inputs": {"99": "x"}})",
     "inputs[\"99\"]: no input has this index (the study has inputs 0 to 98)"},
    {"NumberForText", R"({"inputs": {"Symbol": 5}})",
     "inputs[\"Symbol\"]: input 0 \"Symbol\" is a text input: expected a text, or null for no "
     "text, got 5"},
    {"ColourByName", R"({"inputs": {"13": "red"}})",
     "inputs[\"13\"]: input 13 \"Color No 1\" is a colour input: expected a colour \"#rrggbb\" "
     "or a number from 0 to 16777215, got \"red\""},
    {"YesNoAsMaybe", R"({"inputs": {"Import Line": "maybe"}})",
     "inputs[\"Import Line\"]: input 9 \"Import Line\" is a yes/no input: expected true, false, "
     "\"yes\" or \"no\", got \"maybe\""},
    {"ListItemNotOffered", R"({"inputs": {"Text Align": "middle"}})",
     "inputs[\"Text Align\"]: input 3 \"Text Align\" is a list input: expected one of \"left\" "
     "\"center\" \"right\", got \"middle\""},
    {"ReferenceAsText", R"({"inputs": {"Value No 1": "2/1/0"}})",
     "inputs[\"Value No 1\"]: input 14 \"Value No 1\" is a reference input: expected "
     "{\"chart\": number, \"study\": number, \"subgraph\": number}, got \"2/1/0\""},
    {"ReferenceWithoutSubgraph", R"({"inputs": {"Value No 1": {"chart": 2, "study": 1}}})",
     "inputs[\"Value No 1\"].subgraph: missing, expected a whole number from 0 to 59"},
    {"InputSetTwice",
     R"json({"inputs": {"1": "a.csv", "Export File Name (Data directory)": "b.csv"}})json",
     "inputs[\"Export File Name (Data directory)\"]: input 1 \"Export File Name (Data "
     "directory)\" is set a second time"},
    {"LineWithoutPrice", R"({"drawings": {"2": {"lines": [{"text": "Weekly Open"}]}}})",
     "drawings[\"2\"].lines[0].price: missing, expected a number"},
    {"RectangleWithOnePrice", R"({"drawings": {"2": {"rectangles": [{"prices": [5261.0]}]}}})",
     "drawings[\"2\"].rectangles[0].prices: expected two prices [first, second], got [5261.0]"},
    {"DrawingsOfNoChartNumber", R"({"drawings": {"two": {}}})",
     "drawings[\"two\"]: expected a chart number as the key, like \"2\""},
    {"RayColourTooShort", R"({"drawings": {"2": {"rays": [{"price": 1, "color": "#12345"}]}}})",
     "drawings[\"2\"].rays[0].color: expected a colour \"#rrggbb\" or a number from 0 to "
     "16777215, got \"#12345\""},
    {"SubgraphValueAsText",
     R"({"subgraphs": [{"chart": 1, "study": 2, "subgraph": 0, "values": [1, "2"]}]})",
     "subgraphs[0].values[1]: expected a number, got \"2\""},
    {"SubgraphGivenTwice",
     R"({"subgraphs": [{"chart": 1, "study": 2, "subgraph": 0, "values": []},
                       {"chart": 1, "study": 2, "subgraph": 0, "values": [1]}]})",
     "subgraphs[1]: this chart, study and subgraph is given twice"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadScenarioTest, ::testing::ValuesIn(kBadScenarios),
                         [](const auto& info) { return std::string(info.param.label); });

struct BadCommandLine {
  const char* label;
  std::vector<std::string> args;
  const char* firstLine;  // of the error output
};

void PrintTo(const BadCommandLine& bad, std::ostream* os) { *os << bad.label; }

class BadCommandLineTest : public HostsimCommandTest,
                           public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(BadCommandLineTest, IsRefusedWithoutRunningAnything) {
  const CommandRun result = run(GetParam().args);
  EXPECT_EQ(result.status, hostsim::kCommandError);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().firstLine);
  EXPECT_EQ(result.out, "");
}

const BadCommandLine kBadCommandLines[] = {
    {"NoScenario", {}, "hostsim: no scenario file given"},
    {"OutWithoutFolder", {"scenario.json", "--out"}, "hostsim: --out needs a value"},
    {"UnknownOption", {"--verbose", "scenario.json"}, "hostsim: unknown option --verbose"},
    {"TwoScenarios",
     {"a.json", "b.json"},
     "hostsim: one scenario file only, got a.json and b.json"},
    {"UnreadableScenario",
     {"no-such-scenario.json"},
     "hostsim: invalid scenario: no-such-scenario.json: cannot be read"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLineTest, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostsimCommandTest, ModuleThatDoesNotLoadIsReportedWithItsPath) {
  const CommandRun result =
      run({"--module", (workDir_ / "ExportQuenlor.dll").string(), "--out", outDir_.string(),
           (kSourceDir / "examples" / "es-session-levels.json").string()});
  EXPECT_EQ(result.status, hostsim::kCommandError);
  EXPECT_NE(result.err.find("ExportQuenlor.dll"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(outDirIsEmpty());
}

}  // namespace
