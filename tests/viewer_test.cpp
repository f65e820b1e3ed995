// The viewer, run in-process on notes files: the futures example's file, a
// hand-edited broken one, a white-on-yellow note, files that are no notes
// files; where the page goes, how it replaces what lies at its name, and what
// it asks of the desktop.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/faults/faults.h"
#include "viewer/view_command.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::faults;

const fs::path kSourceDir = EQ_SOURCE_DIR;
// Twelve columns, ended by CR LF. Tests that expect no difference message depend on these exact
// names and line ends.
const std::string kHeader =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";

// One row of twelve quoted fields, the last six empty. The texts go in as they are, without
// doubling quotes, so a caller can place raw bytes or line breaks in a note.
std::string row(const std::string& symbol, const std::string& price, const std::string& note,
                const std::string& background = "#3a3aff") {
  return "\"" + symbol + "\",\"" + price + "\",\"" + note + "\",\"#ffffff\",\"" + background +
         "\",\"left\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

// Stands in for the desktop: remembers what the command asked of it.
class FakeDesktop : public viewer::Desktop {
 public:
  bool ownsConsole() const override { return ownConsole; }
  // The path is recorded before the result is given, so a test can see which page was tried even
  // when opening is set to fail.
  bool openPage(const std::string& path) override {
    opened.push_back(path);
    return opens;
  }
  void waitForEnter() override { ++waits; }

  // The starting values stand for a run from a command line: the console belongs to someone else,
  // and the browser opens what it is given.
  bool ownConsole = false;
  bool opens = true;
  std::vector<std::string> opened;
  int waits = 0;
};

struct ViewRun {
  int status;
  std::string out;
  std::string err;
};

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Binary mode keeps CR LF as two bytes on Windows as well. A file that cannot be opened gives an
// empty text, so a lost file fails the comparison with its old bytes.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives no fixed order. Callers compare whole lists, so the lists they
  // expect must be in sorted order too.
  std::sort(names.begin(), names.end());
  return names;
}

// A line feed at the end adds no empty last line, and an empty text gives no lines at all. A size
// of 1 therefore means exactly one message.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test works in its own folder and drives the viewer through view, which returns the exit
// status and both output streams. The fake desktop is shared by all calls within a test, so its
// record of opened pages and waits keeps growing until the test assigns a new one.
class ViewerTest : public ::testing::Test {
 protected:
  // A folder of this run's own: other checkouts may run the same tests at once.
  ViewerTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / "eq-viewer-tests" /
           (std::to_string(std::random_device()()) + "-" + info->name());
    fs::create_directories(dir_);
  }
  // What a failed test wrote stays for a look.
  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup there instead of throwing, so it
    // cannot fail a test that passed.
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }

  ViewRun view(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = viewer::runViewer(args, out, err, desktop_);
    return ViewRun{status, out.str(), err.str()};
  }

  // An existing file of that name is overwritten. The unnamed stream closes at the end of its
  // statement, so the bytes are on disk before the viewer starts.
  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // copy_file refuses to overwrite, so a test can call this once per folder; a second call throws.
  // The file's name decides the default page name, ESM5-ExportQuenlor.html, which many tests look
  // for.
  fs::path futuresFile() const {
    const fs::path path = dir_ / "ESM5-ExportQuenlor.csv";
    fs::copy_file(kSourceDir / "tests" / "golden" / "es-session-levels.csv", path);
    return path;
  }

  fs::path dir_;
  FakeDesktop desktop_;
};

// Hard-to-read notes are a hint and leave the exit status at that of a file that imports. Standard
// output has the summary and then the page's path, while the hint goes to the error stream.
TEST_F(ViewerTest, FuturesExampleImportsAndItsHardToReadNotesAreOneHint) {
  const fs::path file = futuresFile();
  const ViewRun run = view({"--tick", "0.25", file.string()});
  ASSERT_EQ(run.status, viewer::kFileImports) << run.err;
  const fs::path page = dir_ / "ESM5-ExportQuenlor.html";
  EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{
                                  file.string() + ": no import problems in 21 rows; 7 notes hard to read",
                                  page.string()}));
  EXPECT_EQ(run.err, "hint: 7 notes hard to read, low contrast (rows 1, 3, 4, 6, 7, 8, 9): the page "
                     "shows each ratio\n");
  const std::string html = bytesOf(page);
  // Both counts must be 21: the first finds the table rows, the second shows that no other element
  // has a class starting with "level". The marks counted next are the ladder's, one for each row.
  EXPECT_EQ(count(html, "<tr class=\"level"), 21u);
  EXPECT_EQ(count(html, "class=\"level"), 21u);
  EXPECT_EQ(count(html, "<g class=\"mark"), 21u);
  EXPECT_EQ(count(html, "<tr class=\"level lowcontrast\" id=\"row-6\" data-row=\"6\" data-price=\"5250.00\" "
                        "data-contrast=\"1.07\""), 1u);
  EXPECT_NE(html.find("ExportQuenlorView " EQ_PROJECT_VERSION), std::string::npos);
  EXPECT_NE(html.find("tick size 0.25"), std::string::npos);
  EXPECT_EQ(count(html, "off grid"), 3u) << "VWAP on the ladder and in the table, and the legend";
  EXPECT_EQ(html.find(">merged<"), std::string::npos) << "no legend of marks the page does not use";
  EXPECT_EQ(html.find(">fill<"), std::string::npos);
  // A plain command line neither opens the page nor waits for a key.
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_EQ(desktop_.waits, 0);
}

TEST_F(ViewerTest, WithoutATickSizeTheLadderShowsPriceGaps) {
  const ViewRun run = view({"--quiet", futuresFile().string()});
  ASSERT_EQ(run.status, viewer::kFileImports) << run.err;
  // The same file gives a hint about 7 notes in the test above, so an empty error stream here is
  // the work of --quiet.
  EXPECT_EQ(run.err, "") << "--quiet leaves out the warnings";
  const std::string html = bytesOf(dir_ / "ESM5-ExportQuenlor.html");
  EXPECT_NE(html.find("\u25BE 2.25</text>"), std::string::npos) << "5275.00 down to 5272.75";
  EXPECT_EQ(html.find("ticks"), std::string::npos);
  EXPECT_EQ(html.find("off grid,"), std::string::npos);
}

// By the WCAG formula yellow has a luminance of 0.2126 + 0.7152 = 0.9278, so white on it has a
// contrast of (1 + 0.05) / (0.9278 + 0.05) = 1.07. The second row, white on dark blue, must stay
// out of the hint.
TEST_F(ViewerTest, WhiteOnYellowIsAReadabilityWarningNotAnImportProblem) {
  const fs::path file = write("yellow.csv", kHeader + row("ESM5", "5250.00", "Weekly Open", "#ffff00") +
                                                row("ESM5", "5251.00", "Readable", "#000080"));
  const ViewRun run = view({file.string()});
  EXPECT_EQ(run.status, viewer::kFileImports);
  EXPECT_EQ(run.err, "hint: 1 note hard to read, low contrast (row 1): the page shows each ratio\n");
  const std::string html = bytesOf(dir_ / "yellow.html");
  EXPECT_EQ(count(html, "data-contrast=\"1.07\""), 2u) << "on the ladder and in the table";
  // This counts the attribute with any value. Two in all means that both belong to row 1 and the
  // readable row has none.
  EXPECT_EQ(count(html, "data-contrast="), 2u);
  EXPECT_GE(count(html, "low contrast 1.07:1"), 2u);
}

// Lines of the output that start with `start`, without it.
std::vector<std::string> linesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : linesOf(output)) {
    // rfind with position 0 can match at the start of the line alone, which makes it a prefix
    // test.
    if (line.rfind(start, 0) == 0) found.push_back(line.substr(start.size()));
  }
  return found;
}

// A file as a trader might leave it after editing it by hand: each kind of
// problem once, with its rows, its effect and its remedy.
TEST_F(ViewerTest, HandEditedFileNamesEachKindOfProblemOnceWithItsRows) {
  // Rows are numbered by record, not by line: 1 is Weekly Open, 2 has no symbol, 3 is INVALID, 4
  // has the typo, 5 repeats 5250, 6 holds a line break, 7 has three fields, 8 has a bare price and
  // ends with LF, 9 is "0" and 10 is "-0.00". Row 6 takes two lines of the file but counts once,
  // so the numbers after it do not shift.
  const std::string file = kHeader + row("ESM5", "5250.00", "Weekly Open", "#000080") +
                           row("", "5251.00", "no symbol") + row("INVALID", "5252.00", "no input") +
                           row("ESM5", "52x1", "typo") + row("ESM5", "5250", "again") +
                           "\"ESM5\",\"5253.00\",\"two\r\nlines\",\"#ffffff\",\"#000080\",\"left\","
                           "\"\",\"\",\"\",\"\",\"\",\"\"\r\n" +
                           "\"ESM5\",\"5254.00\",\"short\"\r\n" +
                           "\"ESM5\",5255.00,\"bare\",\"#ffffff\",\"#000080\",\"left\",\"\",\"\",\"\","
                           "\"\",\"\",\"\"\n" +
                           row("ESM5", "0", "zero", "#000080") + row("ESM5", "-0.00", "minus zero", "#000080");
  const ViewRun run = view({write("edited.csv", file).string()});
  EXPECT_EQ(run.status, viewer::kImportProblems);
  const std::vector<std::string> problems = linesStarting(run.err, "problem: ");
  // The list fixes the order of the problems as well as their number. Just the start of each
  // message is compared. Prices are compared by value, not by spelling: 5250 equals 5250.00, and
  // -0.00 equals 0, so rows 5 and 10 are the repeats.
  const std::vector<std::string> starts = {
      "1 row with an empty symbol (row 2). The importer has no instrument",
      "1 row with the symbol INVALID (row 3). The study writes INVALID",
      "1 price that is not a plain decimal (row 4): \"52x1\" on row 4. The importer may skip",
      "2 rows at a price that an earlier row has (rows 5, 10): 5250 on row 5 is the price 5250.00 of "
      "row 1. Two notes at one price",
      "1 row of another number of fields than the header's 12 (row 7): row 7 has 3. The importer",
  };
  // This has to be an ASSERT, because the loop below indexes problems by the position in starts.
  ASSERT_EQ(problems.size(), starts.size()) << run.err;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(problems[i].rfind(starts[i], 0), 0u) << problems[i];
  }
  const std::vector<std::string> differences = linesStarting(run.err, "difference: ");
  // Differences are listed apart from the problems. Rows 5 and 9, "5250" and "0", are written
  // without the two decimals of the others.
  ASSERT_EQ(differences.size(), 3u) << run.err;
  EXPECT_EQ(differences[0].rfind("1 line has fields without quotes.", 0), 0u) << differences[0];
  EXPECT_EQ(differences[1].rfind("1 line ends with LF alone, not CR LF.", 0), 0u) << differences[1];
  EXPECT_EQ(differences[2].rfind("2 prices written with fewer decimals than the others (rows 5, 9): 5250 on "
                                 "row 5, where other prices have 2 decimals.", 0), 0u)
      << differences[2];
  const std::string html = bytesOf(dir_ / "edited.html");
  EXPECT_EQ(count(html, "<tr class=\"level"), 10u) << "every row, the broken ones too";
  EXPECT_NE(html.find("two\r\nlines</span>"), std::string::npos) << "a line break inside a note is legal";
  // Of two rows at one price, the later one is marked: rows 5 and 10, but not rows 1 and 9.
  EXPECT_EQ(count(html, "<tr class=\"level problem"), 6u) << "rows 2, 3, 4, 5, 7 and 10";
  EXPECT_EQ(count(html, "class=\"mark problem"), 5u) << "row 4 has no price to draw";
  EXPECT_NE(html.find("class=\"status failed\""), std::string::npos);
  EXPECT_NE(html.find("<a href=\"#findings\">"), std::string::npos) << "the banner links to the findings";
  EXPECT_NE(html.find("Row 1 is the first row after the header"), std::string::npos);
}

// A note or price holding ESC ] 0 ; ... BEL or ESC [ 2 J must not retitle or
// clear the terminal the viewer prints to.
TEST_F(ViewerTest, ControlCharactersReachTheTerminalWrittenOut) {
  // The price is no decimal, so the problem line has to quote it, which brings its escape byte
  // into the message. The message must show the four characters \x1b in place of the byte, and no
  // raw escape may appear anywhere in the error stream.
  const ViewRun run = view({write("controls.csv", kHeader + row("ESM5", "\x1b[2J", "\x1b]0;x\x07", "#ffff00")).string()});
  EXPECT_EQ(run.status, viewer::kImportProblems);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("problem: 1 price that is not a plain decimal (row 1): \"\\x1b[2J\" on row 1."),
            std::string::npos) << run.err;
}

std::string lineFeeds(std::string text) {
  // Erasing the CR leaves the position on the LF, so the next search goes on from there and the
  // loop ends after the last pair.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Another header, a byte-order mark: differences, named once, that leave
// the exit status at 0.
TEST_F(ViewerTest, DifferencesFromTheStudysFileAreNamedButImport) {
  std::string header = kHeader;
  // 16 is the length of "Foreground Color". The new name is one letter longer, and the viewer
  // should report one column missing and one of another name.
  header.replace(header.find("Foreground Color"), 16, "Foreground Colour");
  const struct {
    const char* name;
    std::string bytes;
    std::string difference;
  } cases[] = {
      {"header.csv", header + row("ESM5", "1.00", "n", "#000080"),
       "The header is not the study's: 1 column missing: Foreground Color; 1 column of another name: "
       "\"Foreground Colour\". "},
      {"bom.csv", "\xEF\xBB\xBF" + kHeader + row("ESM5", "1.00", "n", "#000080"),
       "The file starts with a UTF-8 byte-order mark. "},
      {"lf.csv", lineFeeds(kHeader + row("ESM5", "1.00", "n", "#000080") + row("ESM5", "2.00", "m", "#000080")),
       "3 lines end with LF alone, not CR LF. "},
  };
  for (const auto& c : cases) {
    const ViewRun run = view({write(c.name, c.bytes).string()});
    EXPECT_EQ(run.status, viewer::kFileImports) << c.name << run.err;
    const std::vector<std::string> differences = linesStarting(run.err, "difference: ");
    // A file may give further differences after the one expected here, so the test asks for at
    // least one and checks the first.
    ASSERT_GE(differences.size(), 1u) << c.name << run.err;
    EXPECT_EQ(differences[0].rfind(c.difference, 0), 0u) << differences[0];
    // The second run writes the same page again; with --quiet even a difference leaves the error
    // stream empty.
    EXPECT_EQ(view({"--quiet", (dir_ / c.name).string()}).err, "") << c.name;
  }
}

TEST_F(ViewerTest, WhatIsNoNotesFileIsRefusedInOneLine) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.csv", ""},
      {"scenario.json", "{\"chart\": {\"symbol\": \"ESM5\"}}\n"},
      {"other.csv", "\"Date\",\"Open\",\"High\"\r\n\"2025-06-01\",\"1\",\"2\"\r\n"},
  };
  for (const auto& c : cases) {
    const fs::path file = write(c.name, c.bytes);
    const ViewRun run = view({file.string()});
    EXPECT_EQ(run.status, viewer::kNotViewed) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("ExportQuenlorView: " + file.string() + ": not a notes file: ", 0), 0u)
        << run.err;
    // The folder must hold the input and nothing else. This count works because each round removes
    // its file at the end.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no page";
    fs::remove(file);
  }
  // The loop has removed the scenario, so it is written again, this time to check the full wording
  // with the quoted first line.
  const ViewRun scenario = view({write("scenario.json", cases[1].bytes).string()});
  EXPECT_NE(scenario.err.find(": not a notes file: its first line, \"{\"chart\": {\"symbol\": \"ESM5\"}}\", is no "
                              "header with the columns \"Symbol\" and \"Price Level\"\n"),
            std::string::npos) << scenario.err;
}

TEST_F(ViewerTest, FilesAndPagesThatCannotBeUsedAreNamedWithTheReason) {
  const fs::path notes = futuresFile();
  const std::string before = bytesOf(notes);
  // The page's folder "no" is not created beforehand, so the third case fails on the page while
  // its notes file is good.
  const struct {
    std::vector<std::string> args;
    std::string start;
    bool systemReason;  // the system's text follows
  } cases[] = {
      {{(dir_ / "missing.csv").string()}, (dir_ / "missing.csv").string() + ": cannot be read: ", true},
      {{dir_.string()}, dir_.string() + ": is a folder, not a notes file", false},
      {{"--out", (dir_ / "no" / "x.html").string(), notes.string()},
       "cannot write the page x.html into the folder " + (dir_ / "no").string() + ": ", true},
  };
  for (const auto& c : cases) {
    const ViewRun run = view(c.args);
    EXPECT_EQ(run.status, viewer::kNotViewed) << c.start;
    const std::string line = "ExportQuenlorView: " + c.start;
    EXPECT_EQ(run.err.rfind(line, 0), 0u) << run.err;
    // The 1 stands for the line feed at the end. Anything longer than the expected start plus that
    // line feed is the system's text, which must be there just when systemReason says so.
    EXPECT_EQ(run.err.size() > line.size() + 1, c.systemReason) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_EQ(bytesOf(notes), before);
}

TEST_F(ViewerTest, ThePageGoesBesideTheFileUnlessOutNamesIt) {
  const std::string file = kHeader + row("ESM5", "1.00", "n", "#000080");
  // The ending .csv is replaced in upper or lower case; any other ending stays and .html is added,
  // so levels.txt gives levels.txt.html.
  const struct {
    const char* notes;
    const char* page;
  } cases[] = {{"ESM5.csv", "ESM5.html"}, {"levels.CSV", "levels.html"}, {"levels.txt", "levels.txt.html"}};
  for (const auto& c : cases) {
    const ViewRun run = view({"--quiet", write(c.notes, file).string()});
    // With --quiet the summary line is left out too, and standard output is the page's path alone.
    EXPECT_EQ(run.out, (dir_ / c.page).string() + "\n") << c.notes;
    EXPECT_TRUE(fs::exists(dir_ / c.page)) << c.notes;
  }
  const fs::path chosen = dir_ / "chosen page.html";
  EXPECT_EQ(view({"--quiet", "--out", chosen.string(), (dir_ / "ESM5.csv").string()}).out,
            chosen.string() + "\n");
  EXPECT_TRUE(fs::exists(chosen));
}

TEST_F(ViewerTest, BadCommandLinesAreUsageErrors) {
  // A notes file with a header and no rows exists for these runs, so the expected errors come from
  // the arguments and not from a missing file.
  const std::string notes = write("n.csv", kHeader).string();
  // Some values do parse as numbers and must still be refused: "nan" is not positive, and 1e39
  // fits a double but lies above the largest float, about 3.4e38. For --open the last ending
  // counts, so x.html.cmd is refused although .html is part of its name.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--tick", "0", notes}, "--tick takes a positive number such as 0.25, not \"0\""},
      {{"--tick", "-1", notes}, "--tick takes a positive number such as 0.25, not \"-1\""},
      {{"--tick", "abc", notes}, "--tick takes a positive number such as 0.25, not \"abc\""},
      {{"--tick", "nan", notes}, "--tick takes a positive number such as 0.25, not \"nan\""},
      {{"--tick", "1e39", notes}, "--tick takes a positive number such as 0.25, not \"1e39\""},
      {{}, "no notes file given; drop one onto the program, or name it"},
      {{notes, notes}, "one notes file at a time, not also " + notes + "; compare two with --since OLD.csv NEW.csv"},
      {{"--bogus", notes}, "unknown option --bogus"},
      {{"--out", "a.html", "--out", "b.html", notes}, "--out given twice"},
      {{"--open", "--out", "x.bat", notes},
       "--open opens only a page whose name ends in .html or .htm, not x.bat"},
      {{"--open", "--out", "x.html.cmd", notes},
       "--open opens only a page whose name ends in .html or .htm, not x.html.cmd"},
  };
  for (const auto& c : cases) {
    const ViewRun run = view(c.args);
    EXPECT_EQ(run.status, viewer::kNotViewed) << c.message;
    // The whole error text is compared, so nothing else may be printed with a usage error.
    EXPECT_EQ(run.err, "ExportQuenlorView: " + c.message +
                           "\nRun ExportQuenlorView --help for the options.\n");
  }
  EXPECT_EQ(view({"--version"}).out, "ExportQuenlorView " EQ_PROJECT_VERSION "\n");
  const ViewRun help = view({"--help"});
  EXPECT_EQ(help.status, viewer::kFileImports);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
}

TEST_F(ViewerTest, OneTickRunsOfANoteAreBandsWithATickSize) {
  std::string file = kHeader;
  // Twelve rows with the same note at 5250.00 to 5261.00, each one tick of 1 above the last. With
  // the tick size given they join into one band from 5250.00 to 5261.00.
  for (int i = 0; i < 12; ++i) file += row("ESM5", std::to_string(5250 + i) + ".00", "*");
  const fs::path notes = write("run.csv", file);
  ASSERT_EQ(view({"--quiet", "--tick", "1", notes.string()}).status, viewer::kFileImports);
  const std::string banded = bytesOf(dir_ / "run.html");
  EXPECT_NE(banded.find("<g class=\"band\" data-count=\"12\" data-high=\"5261.00\" data-low=\"5250.00\""),
            std::string::npos);
  // The band takes the place of the single marks on the ladder, while the table keeps its twelve
  // rows.
  EXPECT_EQ(count(banded, "<g class=\"mark"), 0u);
  EXPECT_EQ(count(banded, "<tr class=\"level"), 12u);
  // The same file without a tick size writes over the same page; the viewer then has no step to
  // join rows by, and the twelve marks are back.
  ASSERT_EQ(view({"--quiet", notes.string()}).status, viewer::kFileImports);
  EXPECT_EQ(count(bytesOf(dir_ / "run.html"), "<g class=\"mark"), 12u);
}

// Since the file imported before: the summary counts the changes, a change
// is no problem, and the older file is an input the page never replaces.
TEST_F(ViewerTest, SinceAnOlderFileTheSummaryCountsTheChanges) {
  // The newer file keeps 5250.00 as it was, has another note at 5251.00, lacks 5252.00 and brings
  // 5253.00. That makes 1 changed, 1 gone and 1 added.
  const fs::path older = write("older.csv", kHeader + row("ESM5", "5250.00", "A", "#000080") +
                                                row("ESM5", "5251.00", "B", "#000080") +
                                                row("ESM5", "5252.00", "C", "#000080"));
  const fs::path newer = write("newer.csv", kHeader + row("ESM5", "5250.00", "A", "#000080") +
                                                row("ESM5", "5251.00", "B2", "#000080") +
                                                row("ESM5", "5253.00", "D", "#000080"));
  const ViewRun run = view({"--since", older.string(), newer.string()});
  EXPECT_EQ(run.status, viewer::kFileImports) << run.err;
  EXPECT_EQ(linesOf(run.out).front(),
            newer.string() + ": no import problems in 3 rows; 1 added, 1 gone, 1 changed since older.csv");
  // A file compared with itself is accepted and must say that there is no change.
  EXPECT_EQ(view({"--quiet", "--since", newer.string(), newer.string()}).status, viewer::kFileImports);
  EXPECT_NE(bytesOf(dir_ / "newer.html").find("no change since newer.csv"), std::string::npos);

  const std::string olderBytes = bytesOf(older);
  // The page of the runs above is removed so that its absence below shows that the refused runs
  // wrote none.
  fs::remove(dir_ / "newer.html");
  // Here --out names the file given to --since. The run must be refused before a byte of that file
  // changes.
  const ViewRun onOlder = view({"--since", older.string(), "--out", older.string(), newer.string()});
  EXPECT_EQ(onOlder.status, viewer::kNotViewed);
  EXPECT_EQ(onOlder.err.rfind("ExportQuenlorView: --out names the older notes file " + older.string(), 0), 0u)
      << onOlder.err;
  EXPECT_EQ(bytesOf(older), olderBytes);
  EXPECT_FALSE(fs::exists(dir_ / "newer.html"));

  // The older file has to be a notes file as well, and the error names that file, not the newer
  // one.
  const fs::path scenario = write("scenario.json", "{\"chart\": {}}\n");
  const ViewRun notNotes = view({"--since", scenario.string(), newer.string()});
  EXPECT_EQ(notNotes.status, viewer::kNotViewed);
  EXPECT_EQ(notNotes.err.rfind("ExportQuenlorView: " + scenario.string() + ": not a notes file: ", 0), 0u)
      << notNotes.err;
  EXPECT_FALSE(fs::exists(dir_ / "newer.html"));

  const fs::path broken = write("broken.csv", kHeader + row("", "5250.00", "A", "#000080"));
  EXPECT_EQ(view({"--quiet", "--since", older.string(), broken.string()}).status, viewer::kImportProblems)
      << "the newer file's problems decide, not the changes";
}

// Two files dropped onto the program: the older by its time stamp is the one
// imported before, whichever Explorer names first.
TEST_F(ViewerTest, TwoFilesDroppedCompareTheNewerWithTheOlder) {
  const fs::path older = write("monday.csv", kHeader + row("ESM5", "5250.00", "A", "#000080"));
  const fs::path newer = write("tuesday.csv", kHeader + row("ESM5", "5251.00", "B", "#000080"));
  // The stamp is set a full day back, because two files written one after the other may get the
  // same time.
  fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::hours(24));
  // Both orders must give the same result: tuesday.csv is the file shown and monday.csv the one it
  // is compared with.
  for (const std::vector<std::string>& args : {std::vector<std::string>{newer.string(), older.string()},
                                               std::vector<std::string>{older.string(), newer.string()}}) {
    // A fresh desktop for each round, or opened would still hold the page of the round before.
    desktop_ = FakeDesktop();
    desktop_.ownConsole = true;
    const ViewRun run = view(args);
    EXPECT_EQ(run.status, viewer::kFileImports) << run.err;
    EXPECT_EQ(desktop_.opened, (std::vector<std::string>{(dir_ / "tuesday.html").string()}));
    EXPECT_NE(run.out.find("1 added, 1 gone, 0 changed since monday.csv"), std::string::npos) << run.out;
  }
  // The new desktop does not own its console, so the same two arguments count as typed, and a
  // typed pair without --since is a usage error.
  desktop_ = FakeDesktop();
  EXPECT_EQ(view({newer.string(), older.string()}).status, viewer::kNotViewed) << "not dropped: refused";
}

// Started by Explorer with a file dropped onto it, the viewer opens the page,
// and keeps its window open when something went wrong.
TEST_F(ViewerTest, OpensThePageWhenAskedOrDroppedOnAndHoldsTheWindowOnFailure) {
  const std::string notes = futuresFile().string();
  const std::string page = (dir_ / "ESM5-ExportQuenlor.html").string();
  // Owning the console is not enough to count as a drop: with --quiet before the file, the page is
  // neither opened nor waited for. A failure waits for Enter when the program owns its console and
  // returns at once when it was started from a command line.
  const struct {
    const char* name;
    bool ownConsole;
    std::vector<std::string> args;
    std::vector<std::string> opened;
    int waits;
  } cases[] = {
      {"command line", false, {notes}, {}, 0},
      {"--open", false, {"--open", notes}, {page}, 0},
      {"--open, a page in upper case", false, {"--open", "--out", page + ".HTM", notes}, {page + ".HTM"}, 0},
      {"--open, a page that would be run", false, {"--open", "--out", page + ".bat", notes}, {}, 0},
      {"dropped onto", true, {notes}, {page}, 0},
      {"own console, more arguments", true, {"--quiet", notes}, {}, 0},
      {"dropped a non-notes file", true, {(kSourceDir / "examples" / "es-session-levels.json").string()}, {}, 1},
      {"own console, bad line", true, {}, {}, 1},
      {"failure from a command line", false, {"--tick", "x", notes}, {}, 0},
  };
  for (const auto& c : cases) {
    desktop_ = FakeDesktop();
    desktop_.ownConsole = c.ownConsole;
    const ViewRun run = view(c.args);
    EXPECT_EQ(desktop_.opened, c.opened) << c.name;
    EXPECT_EQ(desktop_.waits, c.waits) << c.name;
    // The prompt and the wait belong together: a prompt without a wait would mislead, and a wait
    // without a prompt would look like a hang.
    EXPECT_EQ(run.err.find("Press Enter") != std::string::npos, c.waits > 0) << c.name;
  }
}

// Dropped onto the program, it is there to show the page: when the browser
// could not, the window waits so that the message can be read. --open from a
// command line tells a script the same way.
TEST_F(ViewerTest, APageThatCouldNotBeOpenedIsNotViewed) {
  const std::string notes = futuresFile().string();
  const std::string page = (dir_ / "ESM5-ExportQuenlor.html").string();
  const struct {
    const char* name;
    bool ownConsole;
    std::vector<std::string> args;
    int waits;
  } cases[] = {
      {"dropped onto", true, {notes}, 1},
      {"--open", false, {"--open", notes}, 0},
  };
  for (const auto& c : cases) {
    desktop_ = FakeDesktop();
    desktop_.ownConsole = c.ownConsole;
    // From here the desktop records the request but reports that it could not open the page.
    desktop_.opens = false;
    const ViewRun run = view(c.args);
    EXPECT_EQ(run.status, viewer::kNotViewed) << c.name;
    EXPECT_EQ(desktop_.opened, std::vector<std::string>{page}) << c.name;
    EXPECT_EQ(desktop_.waits, c.waits) << c.name;
    EXPECT_NE(run.err.find("ExportQuenlorView: the page could not be opened in the browser\n"),
              std::string::npos)
        << c.name << ": " << run.err;
    EXPECT_EQ(run.err.find("Press Enter") != std::string::npos, c.waits > 0) << c.name;
    // The page was written before the opening failed, so its path still comes last on standard
    // output although the status says not viewed.
    EXPECT_EQ(linesOf(run.out).back(), page) << c.name << ": the page was written";
    EXPECT_EQ(count(bytesOf(page), "<tr class=\"level"), 21u) << c.name;
    // Removed so that the next case has to write the page itself.
    fs::remove(page);
  }
}

// Another program of the shared data folder, or someone after its files,
// leaves a link at the page's name: the page takes the link's place, and the
// file the link leads to keeps its bytes. Windows programs cannot make a
// symbolic link under Wine (wine_viewer_links_check.cmake makes them there).
TEST_F(ViewerTest, ALinkAtThePageNameIsReplacedNotWrittenThrough) {
  enum class Link { kHard, kSymbolic, kDanglingSymbolic };
  const struct {
    const char* name;
    Link link;
  } cases[] = {
      {"hard link", Link::kHard},
#if !defined(_WIN32)
      {"symbolic link", Link::kSymbolic},
      {"symbolic link to a file not there yet", Link::kDanglingSymbolic},
#endif
  };
  const fs::path notes = futuresFile();
  const fs::path page = dir_ / "ESM5-ExportQuenlor.html";
  const fs::path outside = dir_ / "outside";
  const fs::path victim = outside / "victim.txt";
  const std::string victimBytes = "a file outside the data folder\r\n";
  fs::create_directory(outside);
  for (const auto& c : cases) {
    // The end of each round removes the victim, so it is written anew and starts with a single
    // name.
    std::ofstream(victim, std::ios::binary) << victimBytes;
    switch (c.link) {
      case Link::kHard:
        fs::create_hard_link(victim, page);
        break;
      case Link::kSymbolic:
        fs::create_symlink(victim, page);
        break;
      case Link::kDanglingSymbolic:
        // The target is never created. Writing through this link would make made.html in the
        // outside folder, which the listing below would show.
        fs::create_symlink(outside / "made.html", page);
        break;
    }
    const ViewRun run = view({"--quiet", notes.string()});
    EXPECT_EQ(run.status, viewer::kFileImports) << c.name << ": " << run.err;
    EXPECT_EQ(bytesOf(victim), victimBytes) << c.name;
    // A count of 1 shows that the page's name no longer leads to the victim. After the hard link
    // was made the count was 2.
    EXPECT_EQ(fs::hard_link_count(victim), 1u) << c.name;
    EXPECT_EQ(namesIn(outside), std::vector<std::string>{"victim.txt"}) << c.name;
    // symlink_status looks at the link itself. A plain status call would follow a link and could
    // report a regular file where the link is still in place.
    EXPECT_EQ(fs::symlink_status(page).type(), fs::file_type::regular) << c.name;
    EXPECT_EQ(fs::hard_link_count(page), 1u) << c.name;
    EXPECT_EQ(count(bytesOf(page), "<tr class=\"level"), 21u) << c.name;
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"ESM5-ExportQuenlor.csv",
                                                       "ESM5-ExportQuenlor.html", "outside"}))
        << c.name << ": no temporary file is left";
    // For a symbolic link, remove would take the link and not its target, so the victim is removed
    // on its own.
    fs::remove(page);
    fs::remove(victim);
  }
}

// A write that fails at any step leaves the page of the last run whole, and
// nothing beside it.
TEST_F(ViewerTest, APageThatCannotBeWrittenLeavesTheOldOne) {
  // Each case sets one fault: a failing or short write with no step, or a step with the write left
  // alone.
  const struct {
    const char* name;
    faults::WriteFault write;
    std::optional<faults::FileStep> step;
  } cases[] = {
      {"the page is refused", faults::WriteFault::kNone, faults::FileStep::kProbe},
      {"no new file", faults::WriteFault::kNone, faults::FileStep::kCreate},
      {"the write fails", faults::WriteFault::kFails, std::nullopt},
      {"the write is cut short", faults::WriteFault::kWritesShort, std::nullopt},
      {"the flush fails", faults::WriteFault::kNone, faults::FileStep::kFlush},
      {"the close fails", faults::WriteFault::kNone, faults::FileStep::kClose},
      {"the move fails", faults::WriteFault::kNone, faults::FileStep::kReplace},
  };
  const fs::path notes = futuresFile();
  // The old text differs from any page the viewer builds, so a page that was replaced or cut short
  // cannot pass for it.
  const std::string oldPage = "<p>the page of the last run</p>\r\n";
  const fs::path page = write("ESM5-ExportQuenlor.html", oldPage);
  for (const auto& c : cases) {
    faults::resetCounters();
    faults::failWrite(1, c.write);
    if (c.step) faults::failStep(*c.step);
    const ViewRun run = view({notes.string()});
    // Shows that the fault was really met; without this a case could pass because its step was
    // never reached. For the write faults, the first write must also be the last. It is read
    // before the reset below clears the counters.
    EXPECT_TRUE(c.step ? faults::stepFailed(*c.step) : faults::writeCalls() == 1) << c.name;
    faults::resetCounters();
    EXPECT_EQ(run.status, viewer::kNotViewed) << c.name;
    const std::string line =
        "ExportQuenlorView: cannot write the page ESM5-ExportQuenlor.html into the folder " +
        dir_.string() + ": ";
    EXPECT_EQ(run.err.rfind(line, 0), 0u) << c.name << ": " << run.err;
    EXPECT_EQ(linesOf(run.err).size(), 1u) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(bytesOf(page), oldPage) << c.name;
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"ESM5-ExportQuenlor.csv",
                                                       "ESM5-ExportQuenlor.html"}))
        << c.name << ": no temporary file is left";
    // No failure path may leave a file open, whichever step it stopped at.
    EXPECT_EQ(faults::openFiles(), 0u) << c.name;
  }
}

// What lies at the page's name and is no file is refused before anything is
// made beside it, and is left as it was.
TEST_F(ViewerTest, APageNameThatIsNoFileIsRefused) {
#if defined(_WIN32)
  const std::string device = "NUL";
  // The bare name NUL has no folder part, so the message is expected to name the current folder as
  // ".".
  const std::string deviceFolder = ".";
#else
  const std::string device = "/dev/null";
  const std::string deviceFolder = "/dev";
#endif
  const fs::path folder = dir_ / "folder.html";
  // The folder is left empty on purpose: filesystem calls can remove an empty folder as easily as
  // a file, so this is the case where it could vanish.
  fs::create_directory(folder);
  const std::string notes = futuresFile().string();
  const struct {
    std::string page;
    std::string start;
    std::string reason;  // empty: the system's
  } cases[] = {
      {folder.string(), "folder.html into the folder " + dir_.string(), ""},
      {device, fs::path(device).filename().string() + " into the folder " + deviceFolder,
       "it is a device, a pipe or a socket, not a file"},
  };
  for (const auto& c : cases) {
    const ViewRun run = view({"--out", c.page, notes});
    EXPECT_EQ(run.status, viewer::kNotViewed) << c.page;
    const std::string line = "ExportQuenlorView: cannot write the page " + c.start + ": ";
    ASSERT_EQ(run.err.rfind(line, 0), 0u) << run.err;
    const std::string reason = run.err.substr(line.size());
    if (c.reason.empty()) {
      // More than the line feed must be left after the prefix. The system's wording differs
      // between platforms, so the test checks that there is some and that the viewer's fallback
      // text was not used.
      EXPECT_GT(reason.size(), 1u) << run.err;
      EXPECT_EQ(reason.find("the system gave no reason"), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(reason, c.reason + "\n");
    }
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    // For a bare device name the parent path is empty, and the check then looks in the current
    // folder.
    EXPECT_FALSE(fs::exists(fs::path(c.page).parent_path() / "~eqv0.tmp")) << c.page;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"ESM5-ExportQuenlor.csv", "folder.html"}));
}

// The page's new file has a short name of its own in the page's folder: a
// leftover of a killed run is removed, a page of the longest name the system
// takes is written, and a page named like the temporary file is not taken for it.
TEST_F(ViewerTest, TheTemporaryFileTakesNoNameFromThePage) {
  // Windows takes a path of 259 characters, Linux a last part of 255.
#if defined(_WIN32)
  const std::size_t longest = 259 - (dir_.string().size() + 1);
#else
  const std::size_t longest = 255;
#endif
  // The 5 is the length of ".html": with 255 characters allowed, the name is 250 letters and the
  // ending. Adding a suffix to such a name for a temporary file would make it too long.
  const std::string longName = std::string(longest - 5, 'p') + ".html";
  const struct {
    const char* name;
    std::string page;
    std::vector<std::string> before;  // files in the folder before the run
  } cases[] = {
      {"a leftover", "ESM5-ExportQuenlor.html", {"~eqv0.tmp"}},
      {"the longest name", longName, {}},
      {"a page named like the temporary file", "~EQV0.TMP", {}},
  };
  const fs::path notes = futuresFile();
  for (const auto& c : cases) {
    for (const std::string& name : c.before) write(name, "left by a killed run");
    const ViewRun run = view({"--quiet", "--out", (dir_ / c.page).string(), notes.string()});
    EXPECT_EQ(run.status, viewer::kFileImports) << c.name << ": " << run.err;
    EXPECT_EQ(count(bytesOf(dir_ / c.page), "<tr class=\"level"), 21u) << c.name;
    // The expected list is already sorted, since "E" comes before both "p" and "~".
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"ESM5-ExportQuenlor.csv", c.page}))
        << c.name << ": leftovers are removed and no temporary file is left";
    fs::remove(dir_ / c.page);
  }
}

// The notes file is never removed, replaced or written, whatever its name:
// named like the page's temporary file, it is passed by for the next name;
// a page that would be it (by its name, or a hard link to it) is refused.
TEST_F(ViewerTest, TheNotesFileIsNeverRemovedOrReplaced) {
  // The futures file stays in the folder for the whole test. Each case writes a copy of its bytes
  // under the name being tried.
  const std::string notesBytes = bytesOf(futuresFile());
  const struct {
    const char* name;
    std::string notes;
    std::string page;  // empty: a hard link to the notes file
    bool written;
  } cases[] = {
      {"notes named like the temporary file", "~eqv0.tmp", "page.html", true},
      {"notes named like it in upper case", "~EQV0.TMP", "page.html", true},
      {"the page named as the notes file", "notes.csv", "notes.csv", false},
      {"the page a hard link to the notes file", "notes.csv", "", false},
  };
  for (const auto& c : cases) {
    const fs::path notes = write(c.notes, notesBytes);
    const fs::path page = c.page.empty() ? dir_ / "page.html" : dir_ / c.page;
    // The names differ but both lead to one file, so comparing paths would not reveal that the
    // page is the notes file.
    if (c.page.empty()) fs::create_hard_link(notes, page);
    const ViewRun run = view({"--quiet", "--out", page.string(), notes.string()});
    // Checked in every case, whether the page was written or refused.
    EXPECT_EQ(bytesOf(notes), notesBytes) << c.name;
    if (c.written) {
      EXPECT_EQ(run.status, viewer::kFileImports) << c.name << ": " << run.err;
      EXPECT_EQ(count(bytesOf(page), "<tr class=\"level"), 21u) << c.name;
    } else {
      EXPECT_EQ(run.status, viewer::kNotViewed) << c.name;
      EXPECT_EQ(run.err.rfind("ExportQuenlorView: --out names the notes file " + notes.string() +
                                  "; the page must go elsewhere\n",
                              0),
                0u)
          << run.err;
    }
    std::vector<std::string> expected = {"ESM5-ExportQuenlor.csv", c.notes};
    // page.html is in the folder when the viewer wrote it, and also when the test made it as a
    // hard link that the refused run must leave in place.
    if (c.written || c.page.empty()) expected.push_back("page.html");
    // The page was added last, but namesIn is sorted, and "page.html" comes before "~eqv0.tmp".
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(namesIn(dir_), expected) << c.name << ": no temporary file is left";
    for (const std::string& name : namesIn(dir_)) {
      // Everything but the futures file goes, so that the next case can use the same names again.
      if (name != "ESM5-ExportQuenlor.csv") fs::remove(dir_ / name);
    }
  }
}

// A page larger than the process can grow a buffer to is not cut short and
// called done: the run fails with the reason, the old page kept.
TEST_F(ViewerTest, APageThatCannotBeBuiltLeavesTheOldOne) {
  std::string notes = kHeader;
  // Each row comes to 221 bytes, so the 4500 rows make about 995,000 bytes. That is below the
  // limit of 2 << 20 = 2,097,152 set further down, while the page built from them has to be above
  // it.
  for (int i = 0; i < 4500; ++i) {
    notes += row("ESM5", std::to_string(5000 + i) + ".25", "note " + std::string(150, 'n'));
  }
  const fs::path file = write("big.csv", notes);
  const std::string oldPage = "<p>the page of the last run</p>\r\n";
  const fs::path page = write("big.html", oldPage);
  faults::resetCounters();
  // Above the notes file's own buffers, below the page's.
  faults::failRequestsAbove(std::size_t{2} << 20);
  // Declared outside the block so that the result outlives the counted scope, which holds just the
  // viewer's run and not the checks after it.
  ViewRun run{};
  {
    const faults::CountedScope counted;
    run = view({"--quiet", file.string()});
  }
  // Read before the counters are reset. Without a refused request the test would prove nothing
  // about running out of memory.
  const bool failed = faults::requestFailed();
  faults::resetCounters();
  EXPECT_TRUE(failed);
  EXPECT_EQ(run.status, viewer::kNotViewed);
  EXPECT_EQ(run.err, "ExportQuenlorView: out of memory\n");
  // EXPECT_TRUE with the size as its message, because EXPECT_EQ would print a page of some
  // megabytes when the two differ.
  EXPECT_TRUE(bytesOf(page) == oldPage) << "a page of " << bytesOf(page).size() << " bytes";
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"big.csv", "big.html"}));
  // The same file without the limit must succeed. Its page is larger than the limit and has one
  // closing html tag, so the failure above came from the limit and this page is complete.
  const ViewRun unbounded = view({"--quiet", file.string()});
  EXPECT_EQ(unbounded.status, viewer::kFileImports) << unbounded.err;
  EXPECT_GT(bytesOf(page).size(), std::size_t{2} << 20);
  EXPECT_EQ(count(bytesOf(page), "</html>"), 1u);
}

#if !defined(_WIN32)
// The Linux build reads a file of UTF-8 as it is, and any other as Windows-1252.
TEST_F(ViewerTest, TextsShowAsTypedInUtf8OrWindows1252) {
  // The literals are split before the "e" because a hex escape takes in every hex digit that
  // follows, and "e" is one. In Windows-1252 the bytes F6, DF and 80 are ö, ß and the euro sign.
  // F6 followed by DF is not valid UTF-8, so the second file must be read as Windows-1252, and
  // both pages show the same UTF-8 text.
  const struct {
    const char* name;
    std::string note;
    std::string shown;
  } cases[] = {{"utf8.csv", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},
               {"cp1252.csv", "Gr\xF6\xDF" "e \x80", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"}};
  for (const auto& c : cases) {
    const fs::path notes = write(c.name, kHeader + row("ESM5", "1.00", c.note, "#000080"));
    ASSERT_EQ(view({"--quiet", notes.string()}).status, viewer::kFileImports) << c.name;
    const std::string html = bytesOf(fs::path(notes).replace_extension(".html"));
    EXPECT_NE(html.find(">" + c.shown + "</span>"), std::string::npos) << c.name;
  }
}
#endif

}  // namespace
