// The hostsim command, run in-process against the built module: a bundled
// example end to end against golden output, the configuration-error example,
// the forms of its command line, and the scenarios and command lines it must
// refuse before any export.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "hostsim/cli_run.h"
#include "hostsim/file_bytes.h"
#include "hostsim/nearest_name.h"
#include "hostsim/scenario.h"
#include "notes_page/console_text.h"
#include "support/command_fixture.h"

namespace {

namespace fs = std::filesystem;

using eqtest::CommandRun;
using eqtest::kSourceDir;
using HostsimCommandTest = eqtest::CommandTest;
using Json = nlohmann::json;

// A file that cannot be read comes back as empty text, the same as a file with nothing in it. A
// comparison with a text that is not empty therefore also proves that the file is there.
std::string readBytes(const fs::path& path) {
  return hostsim::readFileBytes(path).value_or("");
}

// Standard output and the notes file are compared whole, byte for byte, so a changed log text,
// line order, row or line end shows here and needs new golden files. The golden log covers the
// summary line too, since the command prints it on the same stream after the export.
TEST_F(HostsimCommandTest, FuturesExampleMatchesItsGoldenLogAndFile) {
  const CommandRun result = runExample("es-session-levels");
  EXPECT_EQ(result.status, hostsim::kExportRan);
  // Standard error has to be empty as well, so this also holds the example free of warnings and
  // error lines.
  EXPECT_EQ(result.err, "");
  const fs::path golden = kSourceDir / "tests" / "golden";
  EXPECT_EQ(result.out, readBytes(golden / "es-session-levels.log"));
  EXPECT_EQ(readBytes(outDir_ / "ESM5-ExportQuenlor.csv"),
            readBytes(golden / "es-session-levels.csv"));
}

// The example's notes file lies in a folder "notes" that does not exist below the data folder.
// Nothing creates that folder on the way: the study reports the failure, and the data folder is
// still empty afterwards.
TEST_F(HostsimCommandTest, MissingFolderExampleFailsWithTheModulesErrorLine) {
  const CommandRun result = runExample("missing-output-folder");
  EXPECT_EQ(result.status, hostsim::kExportFailed);
  // Progress on standard output, the error line on standard error.
  EXPECT_NE(result.out.find("[log]   export:in\n"), std::string::npos) << result.out;
  // Equality rather than a search: the one error line is all that standard error may hold, with no
  // warning and no second report of the same failure.
  EXPECT_EQ(result.err, "[ERROR] Error creating output data file : notes/ESM5-levels.csv\n");
  // The log has the study's line on entry but not the one on its end, which tells a study that
  // gave up from one that finished.
  EXPECT_EQ(result.out.find("export:out"), std::string::npos);
  EXPECT_NE(result.out.find("summary: export failed: 1 error line; no file written\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(outDirIsEmpty());
}

// The run writes the notes file by its bare name into the output folder, so relative paths change
// their meaning once it has moved there. A module path that was resolved only after the move would
// be looked up from the output folder and not from where the command was started.
TEST_F(HostsimCommandTest, ModuleGivenByRelativePathIsLoadedBeforeTheRunMovesFolders) {
  // Made relative to the folder the test runs in, which is the one the command starts from.
  const std::string module = fs::relative(fs::path(EQ_MODULE_PATH)).string();
  const CommandRun result = runExample("es-session-levels", {"--module", module});
  EXPECT_EQ(result.status, hostsim::kExportRan) << result.err;
  EXPECT_TRUE(fs::exists(outDir_ / "ESM5-ExportQuenlor.csv"));
}

// The host shows a list input's declared item as chosen, so a scenario that
// leaves "Text Align" alone exports its default.
TEST_F(HostsimCommandTest, TextAlignExportsTheDeclaredItemUnlessAnotherIsChosen) {
  // The extra input is pasted behind the last member of "inputs", so a text that is not empty has
  // to bring its own leading comma.
  const struct {
    const char* extraInput;
    const char* alignment;
  } cases[] = {{"", "left"}, {R"(, "Text Align": "right")", "right"}};
  for (const auto& c : cases) {
    // The delimiter json is needed because the input name ends in a bracket followed by a quote,
    // which would close a plain raw string in the middle of the scenario.
    const CommandRun result = runScenarioText(
        std::string(R"json({"chart": {"symbol": "ESM5"}, "inputs": {
            "Export File Name (Data directory)": "a.csv", "Charts with graph": "2")json") +
        c.extraInput +
        R"(}, "drawings": {"2": {"lines": [{"price": 5250.0, "text": "Weekly Open"}]}}})");
    ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
    // The row has twelve quoted fields: symbol, price, text, two colours, the alignment under test
    // and six empty ones. The scenario sets no colour, so both colours are defaults too, and a
    // change to either default breaks this test as well.
    const std::string row =
        std::string("\"ESM5\",\"5250.00\",\"Weekly Open\",\"#ffffff\",\"#000000\",\"") +
        c.alignment + "\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string file = readBytes(outDir_ / "a.csv");
    // Without this stop a file shorter than the row would make the subtraction below wrap around,
    // and substr would throw instead of the test failing with a plain message.
    ASSERT_GE(file.size(), row.size());
    // Only the end of the file is compared, so the header row before it may change without
    // touching this test.
    EXPECT_EQ(file.substr(file.size() - row.size()), row);
  }
}

// A fill cut short is an error line, though the export ends and its file stays.
TEST_F(HostsimCommandTest, ErrorLineOfAnExportThatEndsStillFailsTheCommand) {
  // From 1000 to 5000 in ticks of 0.25 is 16000 ticks, so 15999 levels lie between the edges, more
  // than the fill's limit of 10000. The two edges are rows of their own, which gives the 10002
  // rows in the summary.
  const CommandRun result = runScenarioText(
      R"({"chart": {"symbol": "ESM5", "tickSize": 0.25}, "inputs": {"Charts with graph": "2"},
          "drawings": {"2": {"rectangles": [{"prices": [1000, 5000], "text": "SP"}]}}})");
  // An error line alone decides the status: the summary below still reports a written file with
  // all its rows.
  EXPECT_EQ(result.status, hostsim::kExportFailed);
  EXPECT_EQ(result.err, "[ERROR] Single print fill stopped after 10000 levels\n");
  EXPECT_NE(result.out.find("\nsummary: wrote ESM5-ExportQuenlor.csv (670378 bytes): 10002 rows, "
                            "0 levels merged; 1 error line above\n"),
            std::string::npos)
      << result.out.substr(result.out.size() - 200);
}

// One scenario that has to be refused. The label becomes part of the test's name, so it is unique
// in its table and made of letters and digits only, as GoogleTest requires.
struct BadScenario {
  const char* label;
  const char* scenario;
  const char* message;  // what follows the scenario's path in the error
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadScenario& bad, std::ostream* os) { *os << bad.label; }

// The fixture already brings the GoogleTest base class, so the parameter comes from
// WithParamInterface. TestWithParam would add that base a second time and make it ambiguous.
class BadScenarioTest : public HostsimCommandTest,
                        public ::testing::WithParamInterface<BadScenario> {};

TEST_P(BadScenarioTest, IsRefusedNamingTheFieldAndNoExportRuns) {
  const BadScenario& bad = GetParam();
  const CommandRun result = runScenarioText(bad.scenario);
  EXPECT_EQ(result.status, hostsim::kCommandError);
  // The refusal is exactly two lines: the problem with its place in the scenario, then the
  // statement that nothing ran. A message with a line break of its own would break this form,
  // which is why odd keys are expected in quoted form.
  const std::string expected =
      "hostsim: invalid scenario: " + scenarioPath().string() + ": " + bad.message +
      "\nhostsim: no export was run\n";
  EXPECT_EQ(result.err, expected);
  // Standard output is not required to be empty here; what counts is that the study's entry line
  // is missing from it.
  EXPECT_EQ(result.out.find("export:in"), std::string::npos) << result.out;
  EXPECT_TRUE(outDirIsEmpty());
}

// Each message starts with the path to the value: plain field names are joined by dots, while list
// positions, chart numbers, input names and keys with control characters stand in brackets. A
// suggestion is expected only for a near miss: "input" is one letter from "inputs", "settings" is
// near nothing. An input can be named by its text or its index, so InputSetTwice gives two
// different keys for input 1 and still has to be refused, apart from the case of one key written
// twice.
const BadScenario kBadScenarios[] = {
    {"NotJson", R"({"chart": })",
     "not valid JSON: parse error at line 1, column 11: syntax error while parsing value - "
     "unexpected '}'; expected '[', '{', or a literal"},
    {"NumberPastADouble", R"({"chart": {"tickSize": 1e999}})",
     "not valid JSON: number overflow parsing '1e999'"},
    {"UnknownTopField", R"({"input": {}})",
     "input: unknown field; did you mean \"inputs\"? (expected one of: description, chart, "
     "inputs, subgraphs, drawings)"},
    {"TopFieldNearNone", R"({"settings": {}})",
     "settings: unknown field (expected one of: description, chart, inputs, subgraphs, drawings)"},
    // A key with a line break is quoted at any depth, so that the refusal stays one line.
    {"TopKeyWithLineBreak", "{\"\\n\": 0}",
     "[\"\\n\"]: unknown field (expected one of: description, chart, inputs, subgraphs, drawings)"},
    {"TopKeyWithCarriageReturnTwice", "{\"\\r\": 0, \"\\r\": 0}",
     "[\"\\r\"]: given twice (each key is given once)"},
    {"ChartKeyWithLineBreak", "{\"chart\": {\"\\n\": 0}}",
     "chart[\"\\n\"]: unknown field (expected one of: number, symbol, tickSize, valueFormat, "
     "currentBarIndex)"},
    {"MisspeltChartField", R"({"chart": {"tickSise": 0.25}})",
     "chart.tickSise: unknown field; did you mean \"tickSize\"? (expected one of: number, "
     "symbol, tickSize, valueFormat, currentBarIndex)"},
    {"SwappedLettersInDrawingField", R"({"drawings": {"2": {"lines": [{"prcie": 1}]}}})",
     "drawings[\"2\"].lines[0].prcie: unknown field; did you mean \"price\"? (expected one of: "
     "price, color, text)"},
    {"ChartNumberAsText", R"({"chart": {"number": "1"}})",
     "chart.number: expected a whole number from -2147483648 to 2147483647, got \"1\""},
    {"ZeroTickSize", R"({"chart": {"tickSize": 0}})",
     "chart.tickSize: expected a tick size above 0, got 0"},
    {"UnknownInputName", R"({"inputs": {"Colour No 1": "#ff0000"}})",
     "inputs[\"Colour No 1\"]: no input has this name; did you mean \"Color No 1\"? (names are "
     "written as the study shows them, like \"Level No 1\", or give the input's index)"},
    // DEL and the C1 controls, which JSON may write raw, are escaped too.
    {"InputNameWithDelete", R"({"inputs": {"Level\u007fNo 1": 1}})",
     "inputs[\"Level\\u007fNo 1\"]: no input has this name; did you mean \"Level No 1\"? (names "
     "are written as the study shows them, like \"Level No 1\", or give the input's index)"},
    {"ControlCharacterAsChartNumber", R"({"chart": {"number": "\u009b"}})",
     "chart.number: expected a whole number from -2147483648 to 2147483647, got \"\\u009b\""},
    {"InputNameNearNone", R"({"inputs": {"Volume": 1}})",
     "inputs[\"Volume\"]: no input has this name (names are written as the study shows them, "
     "like \"Level No 1\", or give the input's index)"},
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
    {"InputKeyGivenTwice", R"({"inputs": {"Level No 1": "A", "Level No 1": "B"}})",
     "inputs[\"Level No 1\"]: given twice (each key is given once)"},
    {"ChartFieldGivenTwice", R"({"chart": {"symbol": "ESM5", "tickSize": 1, "symbol": "NQM5"}})",
     "chart.symbol: given twice (each key is given once)"},
    {"DrawingFieldGivenTwice",
     R"({"drawings": {"2": {"lines": [{"price": 1}, {"text": "a", "price": 1, "price": 2}]}}})",
     "drawings[\"2\"].lines[1].price: given twice (each key is given once)"},
    {"TopFieldGivenTwice", R"({"chart": {}, "inputs": {}, "chart": {}})",
     "chart: given twice (each key is given once)"},
    {"SubgraphGivenTwice",
     R"({"subgraphs": [{"chart": 1, "study": 2, "subgraph": 0, "values": []},
                       {"chart": 1, "study": 2, "subgraph": 0, "values": [1]}]})",
     "subgraphs[1]: this chart, study and subgraph is given twice"},
};

// The label names the case in the test list and in filters, so a single one can be run without
// counting its position in the table.
INSTANTIATE_TEST_SUITE_P(Cases, BadScenarioTest, ::testing::ValuesIn(kBadScenarios),
                         [](const auto& info) { return std::string(info.param.label); });

// One command line that has to be refused. The arguments are those after the program's name, in
// the order in which they are typed.
struct BadCommandLine {
  const char* label;
  std::vector<std::string> args;
  // More lines may follow this one, and they are not compared.
  const char* firstLine;  // of the error output
};

void PrintTo(const BadCommandLine& bad, std::ostream* os) { *os << bad.label; }

class BadCommandLineTest : public HostsimCommandTest,
                           public ::testing::WithParamInterface<BadCommandLine> {};

// Unlike a refused scenario, a refused command line leaves standard output wholly empty, so a
// script that reads it gets nothing to mistake for a result.
TEST_P(BadCommandLineTest, IsRefusedWithoutRunningAnything) {
  const CommandRun result = run(GetParam().args);
  EXPECT_EQ(result.status, hostsim::kCommandError);
  // Should the error have no line break at all, find returns npos and substr takes the whole text,
  // so the comparison still holds.
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().firstLine);
  EXPECT_EQ(result.out, "");
}

// The value of --json is optional, which shapes two cases. In JsonGivenTwice the first --json is
// followed by another option and so takes no file, which leaves the repetition as the fault to
// report. In JsonAndReportOnStandardOutput the bare --json means standard output and clashes with
// the "-" of --report. MistypedOption shows that an unknown option is named without the value
// after its equals sign.
const BadCommandLine kBadCommandLines[] = {
    {"NoScenario", {}, "hostsim: no scenario file given"},
    {"OutWithoutFolder", {"scenario.json", "--out"}, "hostsim: --out needs a DIR"},
    {"OutGivenTwice", {"--out", "a", "--out=b", "scenario.json"}, "hostsim: --out given twice"},
    {"JsonGivenTwice",
     {"--json", "--json", "a.json", "scenario.json"},
     "hostsim: --json given twice"},
    {"UnknownOption", {"--verbose", "scenario.json"}, "hostsim: unknown option --verbose"},
    {"FlagWithAValue", {"--version=x"}, "hostsim: --version takes no value"},
    {"MistypedOption",
     {"--jsno=x.json", "scenario.json"},
     "hostsim: unknown option --jsno; did you mean --json?"},
    {"TwoScenarios",
     {"a.json", "b.json"},
     "hostsim: b.json: a second scenario file (one export is run at a time)"},
    {"JsonAndReportOnStandardOutput",
     {"--json", "--report", "-", "scenario.json"},
     "hostsim: --json and --report both ask for standard output: give one of them a file"},
    {"MissingScenario",
     {"no-such-scenario.json"},
     "hostsim: invalid scenario: no-such-scenario.json: cannot be read: No such file or directory"},
    {"FolderAsScenario",
     {EQ_SOURCE_DIR "/examples"},
     "hostsim: invalid scenario: " EQ_SOURCE_DIR "/examples: cannot be read: Is a directory"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLineTest, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.label); });

// The path once, then the system's own reason: no loader's path repeated,
// no bare error number.
TEST_F(HostsimCommandTest, ModuleThatDoesNotLoadIsNamedOnceWithTheSystemsReason) {
  const fs::path notAModule = workDir_ / "not-a-module.dll";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // loader looks at it.
  std::ofstream(notAModule) << "not a module";
  // Two different failures: the first path names no file at all, the second a file that exists but
  // holds plain text. The system gives a different reason for each, so the checks below test only
  // the form of the message.
  for (const fs::path& module : {workDir_ / "ExportQuenlor.dll", notAModule}) {
    const CommandRun result = runExample("es-session-levels", {"--module", module.string()});
    EXPECT_EQ(result.status, hostsim::kCommandError);
    const std::string named = "hostsim: " + module.string() + ": cannot be loaded: ";
    // Fatal, because the reason is cut out by the length of this prefix and would be meaningless
    // if the prefix were different.
    ASSERT_EQ(result.err.substr(0, named.size()), named) << result.err;
    const std::string reason = result.err.substr(named.size());
    EXPECT_GT(reason.size(), 5u) << result.err;
    // Loaders tend to put the file's name into their own message. The path is already in front, so
    // the name must not come again in the reason.
    EXPECT_EQ(reason.find(module.filename().string()), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("failed with error"), std::string::npos) << result.err;
    // Two line ends for two lines. A system message that brought its own line end along would make
    // it three.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_EQ(result.err.substr(result.err.find('\n')), "\nhostsim: no export was run\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(outDirIsEmpty());
  }
}

// Past the size limit the scenario is refused before anything of it is parsed:
// spaces and then no valid JSON at all.
TEST_F(HostsimCommandTest, ScenarioOverTheSizeLimitIsRefusedUnread) {
  // One byte over the limit: 64 MB is 67108864 bytes, and the closing brace makes it 67108865. If
  // the text were parsed after all, the error would speak of invalid JSON instead of the size.
  const std::string tooLarge = std::string(hostsim::kScenarioByteLimit, ' ') + "}";
  const std::string problem = "more than the 64 MB a scenario may hold\nhostsim: no export was run\n";
  const CommandRun fromFile = runScenarioText(tooLarge);
  EXPECT_EQ(fromFile.status, hostsim::kCommandError);
  // A file's size is known before reading, so the message can state it exactly.
  EXPECT_EQ(fromFile.err,
            "hostsim: invalid scenario: " + scenarioPath().string() + ": is 67108865 bytes, " + problem);
  // The same text through "-". The length of a stream is not known in advance, so this message
  // says only that there is more than the limit.
  const CommandRun fromInput = run({"--out", outDir_.string(), "-"}, tooLarge);
  EXPECT_EQ(fromInput.status, hostsim::kCommandError);
  EXPECT_EQ(fromInput.err, "hostsim: invalid scenario: standard input: is " + problem);
  EXPECT_TRUE(outDirIsEmpty());
}

#if !defined(_WIN32)
// A named path that is no regular file has no size to check first: the read
// itself stops at the limit, where /dev/zero would fill the memory.
TEST_F(HostsimCommandTest, EndlessNamedScenarioIsRefusedAtTheSizeLimit) {
  const CommandRun result = run({"--out", outDir_.string(), "/dev/zero"});
  EXPECT_EQ(result.status, hostsim::kCommandError);
  EXPECT_EQ(result.err,
            "hostsim: invalid scenario: /dev/zero: is more than the 64 MB a scenario may hold\n"
            "hostsim: no export was run\n");
  EXPECT_TRUE(outDirIsEmpty());
}
#endif

// Past these bounds the parsed scenario would not fit a 32-bit process.
TEST_F(HostsimCommandTest, ScenarioTooDeepOrOfTooManyValuesIsRefused) {
  // The list starts with one 0 and the loop adds as many as the limit allows, so its numbers alone
  // are one too many, however the lists and objects around them are counted. At two bytes each
  // they come to about 8 MB, far below the size limit, so it is the count that refuses this
  // scenario.
  std::string tooMany = R"({"subgraphs": [{"chart": 1, "study": 1, "subgraph": 0, "values": [0)";
  for (std::size_t i = 0; i < hostsim::kScenarioValueLimit; ++i) tooMany += ",0";
  // The object and 63 lists in it are 64 levels; the 64th list is one too many.
  std::string deepest = "description";
  // The first list is the value of "description" itself and each further one is item 0 of the list
  // around it, so the 64th is reached after 63 steps.
  for (int i = 0; i < 63; ++i) deepest += "[0]";
  // The same depth under a key that holds a line break. The path quotes the key, so the message
  // stays on one line.
  std::string deepestUnderLineBreak = "[\"\\n\"]";
  for (int i = 0; i < 63; ++i) deepestUnderLineBreak += "[0]";
  const struct {
    std::string scenario;
    std::string message;
  } cases[] = {
      {tooMany + "]}]}", "holds more than 4000000 values"},
      {"{\"description\": " + std::string(64, '[') + std::string(64, ']') + "}",
       deepest + ": nested more than 64 deep"},
      {"{\"\\n\": " + std::string(64, '[') + std::string(64, ']') + "}",
       deepestUnderLineBreak + ": nested more than 64 deep"},
  };
  for (const auto& c : cases) {
    const CommandRun result = runScenarioText(c.scenario);
    EXPECT_EQ(result.status, hostsim::kCommandError);
    EXPECT_EQ(result.err, "hostsim: invalid scenario: " + scenarioPath().string() + ": " +
                              c.message + "\nhostsim: no export was run\n");
  }
}

// Standard output that runs out of memory after some bytes, as a full heap would.
class ExhaustedOutput : public std::streambuf {
 public:
  // The buffer sets up no put area, so each character written arrives in overflow and the budget
  // counts bytes.
  explicit ExhaustedOutput(std::size_t budget) : budget_(budget) {}

 protected:
  int_type overflow(int_type c) override {
    // The value is compared before it is lowered: a budget of 300 lets 300 bytes through and
    // throws on the next one. The unsigned counter then wraps to its largest value, so the
    // shortage strikes once and later writes go through.
    if (budget_-- == 0) throw std::bad_alloc();
    return c;
  }

 private:
  std::size_t budget_;
};

// Out of memory before the run, inside a host call (the log as it comes) and
// in the summary after it (the golden log is 5918 bytes) ends in one message
// and exit status 2.
TEST_F(HostsimCommandTest, OutOfMemoryEndsWithOneMessage) {
  for (const std::size_t budget : {std::size_t{0}, std::size_t{300}, std::size_t{5900}}) {
    ExhaustedOutput buffer(budget);
    std::ostream out(&buffer);
    // An output stream catches what its buffer throws and only sets badbit. With badbit in the
    // exception mask it passes the original std::bad_alloc on, so that it reaches the command.
    out.exceptions(std::ios::badbit);
    std::istringstream in;
    std::ostringstream err;
    // Called directly, so that the stream with the budget takes the place of standard output.
    const int status = hostsim::runCommand(
        {"--out", outDir_.string(), examplePath("es-session-levels").string()}, in, out, err);
    EXPECT_EQ(status, hostsim::kCommandError) << budget;
    // The message stands alone, without the second line "no export was run" of the other refusals,
    // as the shortage may come after the export has begun.
    EXPECT_EQ(err.str(), "hostsim: out of memory\n") << budget;
  }
}

// The option texts are looked for one by one, so their order and the words around them may change.
// The exit status texts are a promise to scripts and are checked word for word.
TEST_F(HostsimCommandTest, HelpListsEveryOptionAndTheExitStatus) {
  const CommandRun result = run({"--help"});
  EXPECT_EQ(result.status, hostsim::kExportRan);
  EXPECT_EQ(result.err, "");
  for (const char* expected :
       {"--module PATH", "--out DIR", "--json [FILE]", "--report FILE.html", "-q,--quiet",
        "--version", "--list-inputs", "inputs", "SCENARIO.json",
        "  0  the export ran to its end and the study logged no error line\n",
        "  1  the study logged an error line, or no export ran\n",
        "  2  a bad command line, an invalid scenario, or a module that does not load"}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
  const std::string examples =
      "Examples:\n"
      "  hostsim --out run --report run/page.html examples/es-session-levels.json\n"
      "  hostsim inputs --json examples/es-session-levels.json\n";
  // Keeps the subtraction in the next check from wrapping when the help is shorter than the
  // examples.
  ASSERT_GE(result.out.size(), examples.size());
  // The examples have to be the very end of the help, with nothing after them.
  EXPECT_EQ(result.out.substr(result.out.size() - examples.size()), examples) << result.out;
}

// The name and the interface number come from the loaded module, so this also needs a module that
// loads. The number is the study's own version and is separate from the release of the command.
TEST_F(HostsimCommandTest, VersionNamesTheReleaseAndTheModulesInterface) {
  const CommandRun result = run({"--version"});
  EXPECT_EQ(result.status, hostsim::kExportRan) << result.err;
  EXPECT_EQ(result.out, "hostsim " EQ_PROJECT_VERSION "\nmodule: \"Export Quenlor\", interface 1455\n");
}

// Every form of naming the folder and the scenario runs the same export.
TEST_F(HostsimCommandTest, OutFolderAndScenarioTakeTheUsualForms) {
  // An absolute or start-relative path is passed unchanged in the forms below; only the stdin form
  // sends the scenario's bytes instead.
  const std::string example = examplePath("es-session-levels").string();
  const std::string scenario = readBytes(example);
  const struct {
    const char* label;
    std::vector<std::string> args;
    std::string in;
  } forms[] = {
      {"out=", {"--out=" + outDir_.string(), example}, ""},
      {"--", {"--out", outDir_.string(), "--", example}, ""},
      {"stdin", {"--out", outDir_.string(), "-"}, scenario},
      {"scenario first", {example, "--out", outDir_.string()}, ""},
  };
  for (const auto& form : forms) {
    // Each form starts without the folder, so a notes file left by the form before it cannot make
    // the comparison pass, and the command has to create the folder itself.
    fs::remove_all(outDir_);
    const CommandRun result = run(form.args, form.in);
    EXPECT_EQ(result.status, hostsim::kExportRan) << form.label << ": " << result.err;
    EXPECT_EQ(readBytes(outDir_ / "ESM5-ExportQuenlor.csv"),
              readBytes(kSourceDir / "tests" / "golden" / "es-session-levels.csv"))
        << form.label;
  }
}

// The quiet output is compared whole: one summary line and no log. The second run shows that -q
// silences the log only; the study's error line still arrives on standard error and the status
// still says failed.
TEST_F(HostsimCommandTest, QuietPrintsTheSummaryAloneAndStillTheErrors) {
  const CommandRun ran = runExample("es-session-levels", {"--quiet"});
  EXPECT_EQ(ran.status, hostsim::kExportRan);
  EXPECT_EQ(ran.out, "summary: wrote ESM5-ExportQuenlor.csv (1755 bytes): 21 rows, 2 levels merged\n");
  EXPECT_EQ(ran.err, "");
  const CommandRun failed = runExample("missing-output-folder", {"-q"});
  EXPECT_EQ(failed.status, hostsim::kExportFailed);
  EXPECT_EQ(failed.out, "summary: export failed: 1 error line; no file written\n");
  EXPECT_EQ(failed.err, "[ERROR] Error creating output data file : notes/ESM5-levels.csv\n");
}

// One warning about a scenario that is valid but probably not what was meant.
struct WarningCase {
  const char* label;
  // Members of the "inputs" object without its braces, since the test puts them between its own.
  const char* inputs;    // of a scenario with one line on chart 2
  const char* warning;   // the line on standard error
  // A warning never decides the status. EmptyFileName fails because the study cannot create the
  // file, not because it was warned about.
  int status;            // as without the warning
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.label; }

class ScenarioWarningTest : public HostsimCommandTest,
                            public ::testing::WithParamInterface<WarningCase> {};

// The warning is searched for and not compared with the whole stream, because an error line of the
// study may stand beside it, as in EmptyFileName.
TEST_P(ScenarioWarningTest, IsPrintedOnStandardErrorAndChangesNothing) {
  const WarningCase& c = GetParam();
  const CommandRun result = runScenarioText(
      std::string(R"({"chart": {"symbol": "ESM5"}, "inputs": {)") + c.inputs +
      R"(}, "drawings": {"2": {"lines": [{"price": 5250.0, "text": "Weekly Open"}]}}})");
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_NE(result.err.find(std::string("warning: ") + c.warning + "\n"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.find("warning:"), std::string::npos);
}

// The study reads a number from the start of each part between commas: "2;3" has no comma and
// yields chart 2, while " chart3" starts with no number and yields chart 0. The scenario's one
// line is on chart 2, so the list "5" in NoLevels finds nothing to export and only the header row
// is written.
const WarningCase kWarningCases[] = {
    {"SemicolonInChartList", R"("Charts with graph": "2;3")",
     "input 4 \"Charts with graph\": \"2;3\" is not a plain chart number; the study reads it "
     "as chart 2 (chart numbers are separated by commas)",
     hostsim::kExportRan},
    {"WordInChartList", R"("Charts with graph": "2, chart3")",
     "input 4 \"Charts with graph\": \" chart3\" is not a plain chart number; the study reads "
     "it as chart 0 (chart numbers are separated by commas)",
     hostsim::kExportRan},
    {"EmptySymbol", R"("Charts with graph": "2", "Symbol": "")",
     "input 0 \"Symbol\" is empty: every row gets an empty symbol", hostsim::kExportRan},
    {"EmptyFileName", R"("Charts with graph": "2", "1": "")",
     "input 1 \"Export File Name (Data directory)\" is empty: the study cannot create a file",
     hostsim::kExportFailed},
    {"NoLevels", R"("Charts with graph": "5")",
     "the export wrote no levels: ESM5-ExportQuenlor.csv holds the header row only",
     hostsim::kExportRan},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioWarningTest, ::testing::ValuesIn(kWarningCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostsimCommandTest, PlainScenarioGetsNoWarning) {
  const CommandRun result = runExample("es-session-levels");
  EXPECT_EQ(result.err.find("warning:"), std::string::npos) << result.err;
}

#if !defined(_WIN32)
// The Linux build takes names that the study on Windows refuses.
TEST_F(HostsimCommandTest, LinuxBuildWarnsOfAFileNameWindowsRefuses) {
  // Input 4 is "Charts with graph". The name breaks two Windows rules, and the message reports the
  // first one found, the colon. Chart 2 has no drawings here, so other warnings may follow and the
  // text is only searched for.
  const CommandRun result = runScenarioText(
      R"({"chart": {"symbol": "ESM5"}, "inputs": {"1": "ES:M5?.csv", "4": "2"}})");
  EXPECT_NE(result.err.find("warning: input 1 \"Export File Name (Data directory)\": Windows "
                            "would refuse \"ES:M5?.csv\": it holds a ':'\n"),
            std::string::npos)
      << result.err;
}
#endif

// The Windows build hands texts to the DLL in the ANSI code page its file
// calls read; the summary and the files it names are back in UTF-8.
TEST_F(HostsimCommandTest, TextsBeyondAsciiReachTheFileAndTheSummary) {
  // The letters beyond ASCII travel three ways: in the file's name, in an input and in the text of
  // a drawing.
  const CommandRun result = runScenarioText(
      R"({"chart": {"symbol": "ESM5"}, "inputs": {"1": "Notizen (Größe).csv", "4": "2",
          "Level No 1": "Größe"},
          "drawings": {"2": {"lines": [{"price": 5250.0, "text": "Wochen-Eröffnung"}]}}})");
  ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
  const fs::path file = outDir_ / fs::u8path("Notizen (Größe).csv");
  // Fatal, because fs::file_size below throws for a file that does not exist.
  ASSERT_TRUE(fs::exists(file)) << result.out;
  // The size is taken from the file on disk, so the summary is checked against what was really
  // written. The one row is the drawn line's; the level that has a name but no value adds none.
  EXPECT_NE(result.out.find("summary: wrote Notizen (Größe).csv (" +
                            std::to_string(fs::file_size(file)) + " bytes): 1 row"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("[log]   updateLevels level[5250.00] color[0] text[Wochen-Eröffnung]"),
            std::string::npos)
      << result.out;
}

TEST_F(HostsimCommandTest, TextTheAnsiCodePageCannotHoldIsRefusedOnWindowsOnly) {
  // The answer differs by system. Windows has to refuse a character that its code page lacks, as
  // the study could not receive it; elsewhere the text passes as UTF-8, and the check asks only
  // that the scenario is not refused, whatever the export then does.
  const CommandRun result = runScenarioText(R"({"inputs": {"Level No 1": "日本"}})");
#if defined(_WIN32)
  EXPECT_EQ(result.status, hostsim::kCommandError);
  EXPECT_EQ(result.err, "hostsim: invalid scenario: " + scenarioPath().string() +
                            ": inputs[\"Level No 1\"]: expected a text that the system's ANSI "
                            "code page can hold, got \"日本\"\nhostsim: no export was run\n");
#else
  EXPECT_NE(result.status, hostsim::kCommandError) << result.err;
#endif
}


// An output that cannot be written, or a data folder that cannot be made, is
// found before the scenario's export runs: named with the system's reason,
// and no notes file anywhere.
TEST_F(HostsimCommandTest, OutputThatCannotBeWrittenStopsTheCommandBeforeTheExport) {
  // An ordinary file, used below where a folder is needed: as the data folder itself and as the
  // parent of one.
  const fs::path aFile = workDir_ / "a-file";
  std::ofstream(aFile) << "x";
  // The parent folder does not exist, and the command is expected to report that and not to create
  // it.
  const std::string missing = (workDir_ / "no-such-folder" / "x").string();
  const std::string example = examplePath("es-session-levels").string();
  const std::string scenario = readBytes(example);
  const struct {
    const char* option;
    std::string path;
  } cases[] = {
      {"--json", missing + ".json"},
      {"--report", missing + ".html"},
      {"--report", workDir_.string()},
      {"--out", aFile.string()},
      {"--out", (aFile / "notes").string()},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.option, c.path, examplePath("es-session-levels").string()};
    // The cases for --out already bring their own folder. Adding the usual one there would end in
    // "--out given twice" and never reach the check under test.
    if (std::string(c.option) != "--out") args.insert(args.begin(), {"--out", outDir_.string()});
    const CommandRun result = run(args);
    EXPECT_EQ(result.status, hostsim::kCommandError) << c.path;
    // The message goes on with what could not be done, which differs between an output file and
    // the data folder, so the common part ends here.
    const std::string named = std::string("hostsim: ") + c.option + " " + c.path + ": cannot be ";
    ASSERT_EQ(result.err.substr(0, named.size()), named) << result.err;
    const std::string reason = result.err.substr(named.size());
    // More than five characters before the line end means that a reason in words follows.
    EXPECT_GT(reason.find('\n'), 5u) << result.err;
    EXPECT_EQ(result.err.substr(result.err.find('\n')), "\nhostsim: no export was run\n");
    EXPECT_EQ(result.out.find("export:in"), std::string::npos) << result.out;
    EXPECT_TRUE(outDirIsEmpty()) << c.path;
    // A failed command leaves nothing behind: no folder, the blocking file with its old content,
    // and the scenario itself unchanged.
    EXPECT_FALSE(fs::exists(aFile / "notes"));
    EXPECT_EQ(readBytes(aFile), "x");
    EXPECT_EQ(readBytes(example), scenario);
  }
}

// With --json, whatever stops the command, a script finds the one object:
// status 2, the message as its one error, and nothing else on standard output.
TEST_F(HostsimCommandTest, JsonOfARunThatStopsEarlyHoldsStatusTwoAndTheMessage) {
  // Written by hand because this test passes the scenario's path among its own arguments. The
  // misspelt field makes it invalid.
  std::ofstream(scenarioPath()) << R"({"chart": {"tickSise": 0.25}})";
  const std::string example = examplePath("es-session-levels").string();
  const std::string badModule = (workDir_ / "ExportQuenlor.dll").string();
  const std::string badPage = (workDir_ / "no-such-folder" / "x.html").string();
  const struct {
    std::vector<std::string> args;
    // The rest of the message is the system's wording or a list of fields, so only this much is
    // compared.
    std::string error;  // its start
  } cases[] = {
      {{scenarioPath().string()},
       "invalid scenario: " + scenarioPath().string() + ": chart.tickSise"},
      {{"--module", badModule, example}, badModule + ": cannot be loaded: "},
      {{"--report", badPage, example}, "--report " + badPage + ": cannot be written: "},
      {{"inputs", "--module", badModule}, badModule + ": cannot be loaded: "},
  };
  for (const auto& c : cases) {
    // The options for the folder and the JSON come first in each case, so the last one also shows
    // that the word "inputs" may stand behind options.
    std::vector<std::string> args = {"--out", outDir_.string(), "--json", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun result = run(args);
    EXPECT_EQ(result.status, hostsim::kCommandError) << c.error;
    // The parser takes the whole text and throws on anything behind the object, so this line alone
    // proves that no log or summary line is mixed into the output.
    const Json summary = Json::parse(result.out);
    EXPECT_EQ(summary["status"], hostsim::kCommandError);
    ASSERT_EQ(summary["errors"].size(), 1u) << result.out;
    const std::string error = summary["errors"][0];
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    // The same message goes to standard error with the command's name in front, so a reader of
    // either stream gets the same text.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "hostsim: " + error);
    EXPECT_EQ(summary["file"], nullptr);
    EXPECT_EQ(summary["rows"], Json::array());
    EXPECT_TRUE(outDirIsEmpty());
  }
}

TEST_F(HostsimCommandTest, PageOnStandardOutputIsAloneThere) {
  const CommandRun result = runExample("es-session-levels", {"--report", "-"});
  ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
  // rfind with position 0 looks at the start only, so the page has to begin with the very first
  // byte.
  EXPECT_EQ(result.out.rfind("<!DOCTYPE html>", 0), 0u) << result.out.substr(0, 200);
  EXPECT_EQ(result.out.find("hostsim: defaults call"), std::string::npos);
  EXPECT_EQ(result.out.find("\nsummary: "), std::string::npos);
}

TEST_F(HostsimCommandTest, InputsAsJsonGoToStandardOutputWithoutAFileName) {
  const CommandRun listed = run({"inputs", "--json"});
  ASSERT_EQ(listed.status, hostsim::kExportRan) << listed.err;
  const Json inputs = Json::parse(listed.out);
  // Inputs 0 to 98, the same range that the refusal of an unknown index names.
  ASSERT_EQ(inputs.size(), 99u);
  // Objects are compared whole, so a field added to the listing fails here just as a missing one
  // does.
  EXPECT_EQ(inputs[2], Json({{"index", 2}, {"name", "Foreground Text Color"}, {"type", "colour"},
                             {"default", "#ffffff"}}));
}

// Windows hands the program its command line in the ANSI code page; paths
// beyond ASCII still name the files they name on the console.
TEST_F(HostsimCommandTest, OutputPathsBeyondAsciiAreWrittenUnderTheirNames) {
  const fs::path json = workDir_ / fs::u8path("Größe.json");
  const fs::path page = workDir_ / fs::u8path("résumé.html");
  const fs::path folder = workDir_ / fs::u8path("Daten ä");
  // The names are kept as paths for the checks and turned into the form the command line has on
  // this system, so the test passes its arguments the way a console would.
  const CommandRun result = run({"--json", eqtest::commandLineText(json.u8string()), "--report",
                                 eqtest::commandLineText(page.u8string()), "--out",
                                 eqtest::commandLineText(folder.u8string()),
                                 examplePath("es-session-levels").string()});
  ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
  EXPECT_TRUE(fs::exists(folder / "ESM5-ExportQuenlor.csv"));
  const Json summary = Json::parse(readBytes(json));
  // The summary is always UTF-8, whatever form the folder had on the command line.
  EXPECT_EQ(summary["dataFolder"], folder.u8string());
  EXPECT_NE(readBytes(page).find("ESM5-ExportQuenlor.csv"), std::string::npos);
}

// Bytes that would steer a terminal: anything below 0x20 but the line break.
bool holdsControlBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // The cast matters where char is signed: the bytes of UTF-8 letters, such as 0xC3, would be
    // negative there and count as below 0x20. A tab counts as a control as well.
    return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f';
  });
}

// A note or a setting that holds terminal controls (a title change, a clear
// of the screen) reaches standard output and standard error written out; the
// notes file keeps its bytes.
TEST_F(HostsimCommandTest, ControlCharactersOfScenarioTextsReachTheConsoleWrittenOut) {
  // Two spellings of the same text. In a raw string these are JSON escapes, which become real
  // control characters when the scenario is parsed; the line below is what the console has to show
  // for them.
  const char* const controls = R"(\u001b]0;pwned\u0007\u001b[2J)";
  const char* const shown = R"(\x1b]0;pwned\x07\x1b[2J)";
  const std::string line = std::string(R"({"price": 5250.0, "text": ")") + controls + "\"}";
  const struct {
    const char* label;
    std::string scenario;
    bool onError;       // where the text shows: standard error, or standard output
    std::string shown;  // what it shows there
  } cases[] = {
      {"note in a log line",
       R"({"chart": {"symbol": "ESM5"}, "inputs": {"4": "2"}, "drawings": {"2": {"lines": [)" +
           line + "]}}}",
       false, std::string("text[") + shown + "]"},
      {"chart list in a warning",
       std::string(R"({"inputs": {"4": "2;)") + controls + R"("}})", true,
       std::string("\"2;") + shown + "\" is not a plain chart number"},
      {"bytes of no UTF-8 in a parse error", "{\"a\": \"\xff\x1b\"}", true, R"(\xff)"},
  };
  for (const auto& c : cases) {
    // The folder is emptied for each case so that one case's notes file does not carry over to the
    // next.
    fs::remove_all(outDir_);
    fs::create_directories(outDir_);
    const CommandRun result = runScenarioText(c.scenario);
    const std::string& stream = c.onError ? result.err : result.out;
    EXPECT_NE(stream.find(c.shown), std::string::npos) << c.label << "\n" << stream;
    // Both streams are checked in each case, not only the one where the text is expected, so that
    // it cannot slip through on the other.
    EXPECT_FALSE(holdsControlBytes(result.out)) << c.label;
    EXPECT_FALSE(holdsControlBytes(result.err)) << c.label;
    EXPECT_EQ(result.err.find('\xff'), std::string::npos) << c.label;
  }
  // Run again because the loop has since removed the first case's notes file. The file is data and
  // not a display, so the real control bytes have to be in it.
  const CommandRun noted = runScenarioText(cases[0].scenario);
  EXPECT_NE(readBytes(outDir_ / "ESM5-ExportQuenlor.csv").find("\"\x1b]0;pwned\a\x1b[2J\""),
            std::string::npos);
}


TEST(ConsoleTextTest, WritesOutControlsAndBytesOfNoUtf8AndKeepsTheRest) {
  // The literals are split after a hex escape where the next character is itself a hex digit:
  // written in one piece, "\x9F" followed by "e" would be read as a single longer escape.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Weekly Open 5250.00", "Weekly Open 5250.00"},
      {"Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5 \xF0\x9F\x93\x88",
       "Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5 \xF0\x9F\x93\x88"},
      {"a\tb\r\nc\x7f", "a\\x09b\\x0d\\x0ac\\x7f"},
      {"\xC2\x9B" "2J", "\\u009b2J"},               // C1 CSI, as UTF-8
      {"\x9B" "2J", "\\x9b2J"},                     // C1 CSI, a lone byte
      {"\xC0\xAF", "\\xc0\\xaf"},                   // overlong '/'
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},          // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xE6\x97", "\\xe6\\x97"},                   // cut short
  };
  // Line breaks are written out like other controls, so a caller has to add its own line end after
  // the conversion and not before it.
  for (const auto& c : cases) EXPECT_EQ(consoleText(c.text), c.shown) << c.shown;
  // Built with its length, since a plain C string would end at the zero byte and the check would
  // see only the "a".
  EXPECT_EQ(consoleText(std::string("a\0b", 3)), "a\\x00b");
}

// "valueFrmt" lacks two letters and is still matched, while "tickSizeOfIt" has four too many and
// is not. For short texts two edits are too generous: "xy" could become "ab" in two and "b" in
// one, yet neither gets a suggestion, while "xb", which shares a letter and the length, does.
TEST(NearestNameTest, SuggestsTheNearestWithinTwoEditsOnly) {
  const std::vector<std::string> known = {"number", "symbol", "tickSize", "valueFormat", "ab"};
  const struct {
    const char* given;
    std::optional<std::string> nearest;
  } cases[] = {
      {"tickSise", "tickSize"},         {"tikcSize", "tickSize"},   {"valueFrmt", "valueFormat"},
      {"Symbol", "symbol"},             {"nmbr", "number"},         {"tickSizeOf", "tickSize"},
      {"tickSizeOfIt", std::nullopt},   {"xb", "ab"},               {"xy", std::nullopt},
      {"b", std::nullopt},              {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(hostsim::nearestName(c.given, known), c.nearest) << c.given;
}

}  // namespace
