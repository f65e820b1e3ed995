// Where the notes file may be written, and how it takes the place of the old
// one. Devices are only ever NUL here: under Wine the other names reach the
// machine's real ports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "support/study_fixture.h"
#if defined(_WIN32)
#include "tests/platform/module_probe.h"
#endif

namespace eqtest {
namespace {

using hostsim::LogLine;

const std::string kCreationError = "Error creating output data file : ";

bool folderIsEmpty(const std::filesystem::path& dir) {
  return std::filesystem::is_empty(dir);
}

// A line drawn on chart 3, the only chart harvested.
class FileSafetyTest : public StudyTest {
 protected:
  FileSafetyTest() {
    host_.setString(kChartsWithGraphInput, "3");
    host_.addDrawing(3, kLineDrawing, {2265.5f, 0, 0x0000FF, "POC"});
  }

  // The export ends right after its start: the error line, then the reason.
  void expectRefused(const std::string& name, const char* reason) {
    const std::vector<LogLine> expected{
        {"export:in", 0}, {kCreationError + name, 1}, {reason, 1}};
    EXPECT_EQ(host_.log(), expected);
    EXPECT_TRUE(host_.drawingLookups().empty());
  }
};

struct RefusedCase {
  const char* label;
  std::string name;
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.label; }

class RefusedNameTest : public FileSafetyTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNameTest, LogsTheErrorAndItsReasonAndWritesNothing) {
  host_.setString(kFileNameInput, GetParam().name.c_str());
  runExport();

  expectRefused(GetParam().name, GetParam().reason);
  EXPECT_TRUE(folderIsEmpty(dir_));
}

const char kOutside[] = "File name refused: it leads outside the Data directory";
const char kDevice[] = "File name refused: it names a device, not a file";
const char kColon[] = "File name refused: it holds a colon";
const char kDotOrBlank[] = "File name refused: a part of it ends in a dot or a blank";
const char kNotCsv[] = "File name refused: only .csv files are written";

std::vector<RefusedCase> refusedCases() {
  return {
      {"Nul", "NUL", kDevice},
      {"NulWithExtension", "nul.csv", kDevice},
      {"NulAsFolder", "Nul/out.csv", kDevice},
      {"DevicePath", "\\\\.\\NUL", kOutside},
      {"ParentFolder", "../out.csv", kOutside},
      {"ParentFolderBackslash", "..\\out.csv", kOutside},
      {"AbsolutePath", (std::filesystem::current_path() / "out.csv").string(), kOutside},
      {"Rooted", "\\out.csv", kOutside},
      {"DriveRelative", "C:out.csv", kOutside},
      {"Unc", "\\\\localhost\\share\\out.csv", kOutside},
      {"StartupBatchFile", "..\\..\\Start Menu\\Programs\\Startup\\run.bat", kOutside},
      {"Stream", "out.csv:stream", kColon},
      {"TrailingDot", "out.csv.", kDotOrBlank},
      {"TrailingBlank", "out.csv ", kDotOrBlank},
      {"BatchFile", "run.bat", kNotCsv},
      {"HostDataFile", "ESM5.dat", kNotCsv},
  };
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedNameTest, ::testing::ValuesIn(refusedCases()),
                         [](const auto& info) { return std::string(info.param.label); });

#if !defined(_WIN32)
// Names the rule accepts that are no disk file: a pipe nobody reads (which
// would block the host's thread) and a device behind a link.
TEST_F(FileSafetyTest, PipeOrDeviceUnderAnAcceptedNameIsRefused) {
  ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
  std::filesystem::create_symlink("/dev/null", "null.csv");
  for (const char* name : {"pipe.csv", "null.csv"}) {
    SCOPED_TRACE(name);
    host_.setString(kFileNameInput, name);
    runExport();
    expectRefused(name, "File name refused: it is not a file on disk");
  }
  EXPECT_EQ(filesIn(dir_), (std::set<std::string>{"null.csv", "pipe.csv"}));
}
#endif

// The process's open descriptors (handles under Windows).
std::size_t openDescriptors() {
#if defined(_WIN32)
  return platform::processHandleCount();
#else
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
#endif
}

// Each export opens the old target to check it and makes its temporary
// file: both are closed again, export after export.
TEST_F(FileSafetyTest, ExportsOverAnOldFileLeaveNothingOpen) {
  runExport();
  const std::size_t before = openDescriptors();
  for (int n = 0; n < 3; ++n) runExport();
  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
  EXPECT_EQ(openDescriptors(), before);
}

// What may already lie in the data folder when an export starts: the
// previous file, a leftover temporary file of an export that was killed, or
// a link someone made there to a file outside. The export is done, the
// folder holds only the new file, and nothing outside is written, moved or
// deleted through a link.
struct FolderCase {
  const char* label;
  void (*prepare)();
  const char* staysBeside = nullptr;  // a file of someone else's, left where it is
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) { return out << c.label; }

const char kVictim[] = "outside/victim.txt";
const char kVictimBytes[] = "a file outside the data folder";
const char kTemporary[] = "data/~eq0.tmp";

class DataFolderTest : public FileSafetyTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  DataFolderTest() {
    std::filesystem::create_directory("data");
    std::filesystem::create_directory("outside");
    std::ofstream(kVictim, std::ios::binary) << kVictimBytes;
    host_.setString(kFileNameInput, "data/out.csv");
  }
};

TEST_P(DataFolderTest, ExportIsDoneAndNothingOutsideIsTouched) {
  GetParam().prepare();
  runExport();

  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
  std::set<std::string> expected{"out.csv"};
  if (GetParam().staysBeside != nullptr) expected.insert(GetParam().staysBeside);
  EXPECT_EQ(filesIn("data"), expected);
  EXPECT_FALSE(std::filesystem::is_symlink("data/out.csv"));
  EXPECT_EQ(readFile("data/out.csv").substr(0, 234), kHeaderRow);
  EXPECT_EQ(filesIn("outside"), std::set<std::string>{"victim.txt"});
  EXPECT_EQ(readFile(kVictim), kVictimBytes);
}

std::vector<FolderCase> folderCases() {
  std::vector<FolderCase> cases = {
      {"PreviousFile", [] { std::ofstream("data/out.csv", std::ios::binary) << "old rows\r\n"; }},
      {"PlainLeftover",
       [] { std::ofstream(kTemporary, std::ios::binary) << "left by a killed export"; }},
      {"HardLinkAtTheTemporaryName",
       [] { std::filesystem::create_hard_link(kVictim, kTemporary); }},
      // The temporary name of release 1.0, which wrote through such a link.
      {"HardLinkAtTheFormerTemporaryName",
       [] { std::filesystem::create_hard_link(kVictim, "data/out.csv.partial"); },
       "out.csv.partial"},
      {"TargetIsAHardLinkToOutside",
       [] { std::filesystem::create_hard_link(kVictim, "data/out.csv"); }},
  };
#if !defined(_WIN32)
  // The Windows runtime of the tests makes no symbolic links.
  const std::vector<FolderCase> links = {
      {"SymbolicLinkAtTheTemporaryName",
       [] { std::filesystem::create_symlink("../outside/victim.txt", kTemporary); }},
      {"DanglingLinkAtTheTemporaryName",
       [] { std::filesystem::create_symlink("../outside/made.txt", kTemporary); }},
      {"TargetIsASymbolicLinkToOutside",
       [] { std::filesystem::create_symlink("../outside/victim.txt", "data/out.csv"); }},
  };
  cases.insert(cases.end(), links.begin(), links.end());
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Leftovers, DataFolderTest, ::testing::ValuesIn(folderCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Every temporary name taken by what cannot be removed (a folder): the export
// stops at its start with its error line and the line that says why, and
// nothing in the folder is touched.
TEST_F(FileSafetyTest, EveryTemporaryNameTakenStopsTheExportAndSaysSo) {
  std::filesystem::create_directory("data");
  std::ofstream("data/out.csv", std::ios::binary) << "old rows\r\n";
  std::set<std::string> names{"out.csv"};
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string name = std::string("~eq") + digit + ".tmp";
    std::filesystem::create_directory("data/" + name);
    names.insert(name);
  }
  host_.setString(kFileNameInput, "data/out.csv");
  runExport();
  expectRefused("data/out.csv",
                "Temporary names ~eq0.tmp to ~eq9.tmp in the file's folder are all taken by files "
                "that cannot be removed");
  EXPECT_EQ(filesIn("data"), names);
  EXPECT_EQ(readFile("data/out.csv"), "old rows\r\n");
}

struct AcceptedCase {
  const char* label;
  std::string name;
  const char* folder;  // made first, when not null
};

std::ostream& operator<<(std::ostream& out, const AcceptedCase& c) { return out << c.label; }

class AcceptedNameTest : public FileSafetyTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedNameTest, WritesTheFileUnderTheName) {
  if (GetParam().folder != nullptr) std::filesystem::create_directory(GetParam().folder);
  host_.setString(kFileNameInput, GetParam().name.c_str());
  runExport();

  EXPECT_EQ(host_.log()[1], (LogLine{"File created in Data directory : " + GetParam().name, 0}));
  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
  EXPECT_EQ(readFile(GetParam().name).substr(0, 234), kHeaderRow);
}

std::vector<AcceptedCase> acceptedCases() {
  std::vector<AcceptedCase> cases = {
      {"Subfolder", "notes/ESM5.csv", "notes"},
      {"UpperCaseExtension", "ESM5.CSV", nullptr},
      {"NoExtension", "ESM5", nullptr},
      {"DotsInsideTheName", "notes..2.csv", nullptr},
      {"CurrentFolder", "./out.csv", nullptr},
      // The longest last part Windows takes: the temporary name must not lengthen it.
      {"LongestLastPart", std::string(251, 'n') + ".csv", nullptr},
  };
#if defined(_WIN32)
  cases.push_back({"SubfolderBackslash", "notes\\ESM5.csv", "notes"});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, AcceptedNameTest, ::testing::ValuesIn(acceptedCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// An existing file is judged by its own name: one reached through its 8.3
// alias is refused, in the letter case the trader typed it or another.
TEST_F(FileSafetyTest, NameInAnotherLetterCaseOfAnExistingFileIsItsOwn) {
  std::ofstream("Out.csv", std::ios::binary) << "old rows\r\n";
  host_.setString(kFileNameInput, "OUT.CSV");
  runExport();
  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
}

#if defined(_WIN32)
// Linux has no 8.3 aliases; Wine gives them on its drives as Windows does.
TEST_F(FileSafetyTest, AliasOfAnotherFileIsRefusedAndTheFileKept) {
  std::ofstream("settings.csvbackup", std::ios::binary) << "the host's settings";
  const std::string alias = platform::shortPathName("settings.csvbackup");
  ASSERT_EQ(alias.size(), 12u) << alias;
  ASSERT_EQ(alias.substr(8), ".CSV");
  host_.setString(kFileNameInput, alias.c_str());
  runExport();

  expectRefused(alias, ("File name refused: " + alias + " is another name of settings.csvbackup").c_str());
  EXPECT_EQ(readFile("settings.csvbackup"), "the host's settings");
  EXPECT_EQ(filesIn(dir_), std::set<std::string>{"settings.csvbackup"});
}
#endif

// A shared template's note may hold a comma, a quote and a line break: the
// row keeps it whole in its field; the file name is what stops a batch file.
TEST_F(FileSafetyTest, NoteWithLineBreaksIsWrittenWholeInsideItsField) {
  host_.addDrawing(3, kLineDrawing, {2270.0f, 0, 0x00FF00, "a, \"b\"\r\ncalc.exe"});
  runExport();

  EXPECT_EQ(exportedFile().substr(234),
            "\"ESH7\",\"2265.50\",\"POC\",\"#ffffff\",\"#ff0000\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"ESH7\",\"2270.00\",\"a, \"\"b\"\"\r\ncalc.exe\",\"#ffffff\",\"#00ff00\",\"\","
            "\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

// A host that calls the study again from inside each of its operations: a
// defaults call, which frees and replaces every input's text, then the user's
// inputs again with a new file name, and the call of that input change.
class ReenteringHostTest : public FileSafetyTest {
 protected:
  void reenterFromEveryOperation() {
    host_.setReentry([this](hostsim::Host& host, hostsim::HostOperation operation) {
      seen_.insert(operation);
      host.defaultsCall();
      host.setString(kSymbolInput, "ESH7");
      host.setString(kFileNameInput, ("changed-" + std::to_string(seen_.size()) + ".csv").c_str());
      host.setString(kChartsWithGraphInput, "3");
      host.call();
    });
  }

  std::set<hostsim::HostOperation> seen_;
};

TEST_F(ReenteringHostTest, ExportWritesTheFileNamedWhenThePickBeganWithTheRowsItRead) {
  runExport();
  const std::vector<LogLine> undisturbedLog = host_.log();
  const std::string undisturbedFile = exportedFile();
  ASSERT_EQ(undisturbedLog.back(), (LogLine{"export:out", 0}));
  std::filesystem::remove(dir_ / "out.csv");

  reenterFromEveryOperation();
  runExport();

  const std::set<hostsim::HostOperation> exportOperations{
      hostsim::HostOperation::kLogMessage, hostsim::HostOperation::kFetchStudySubgraph,
      hostsim::HostOperation::kFindChartDrawing, hostsim::HostOperation::kFormatPrice};
  EXPECT_EQ(seen_, exportOperations);
  EXPECT_EQ(host_.log(), undisturbedLog);
  EXPECT_EQ(exportedFile(), undisturbedFile);
  EXPECT_EQ(filesIn(dir_), std::set<std::string>{"out.csv"});
}

// A host that reports the pick again from inside every operation of the
// export, the log included: each report gets the skip line, and the one
// export runs on as if undisturbed.
TEST_F(ReenteringHostTest, PickReportedAgainDuringTheExportIsSkipped) {
  runExport();
  const std::vector<LogLine> undisturbedLog = host_.log();
  const std::string undisturbedFile = exportedFile();
  std::filesystem::remove(dir_ / "out.csv");

  std::size_t reports = 0;
  host_.setReentry([&reports](hostsim::Host& host, hostsim::HostOperation operation) {
    if (operation != hostsim::HostOperation::kLogMessage) return;
    ++reports;
    host.pickMenuEntry();
  });
  runExport();

  std::vector<LogLine> expected;
  for (const LogLine& line : undisturbedLog) {
    expected.push_back({"Export skipped: an export is already running", 1});
    expected.push_back(line);
  }
  EXPECT_EQ(reports, undisturbedLog.size());
  EXPECT_EQ(host_.log(), expected);
  EXPECT_EQ(exportedFile(), undisturbedFile);
  EXPECT_EQ(filesIn(dir_), std::set<std::string>{"out.csv"});

  // Once it has ended, the next pick exports again.
  host_.setReentry(nullptr);
  runExport();
  EXPECT_EQ(host_.log(), undisturbedLog);
}

TEST_F(ReenteringHostTest, EntryAddedWhileTheHostReentersStillStartsTheExport) {
  host_.setMenuEntryId(0);
  host_.setReentry([this](hostsim::Host& host, hostsim::HostOperation operation) {
    seen_.insert(operation);
    host.defaultsCall();
    host.setString(kFileNameInput, "out.csv");
    host.setString(kChartsWithGraphInput, "3");
  });
  host_.barCall(0);
  EXPECT_EQ(seen_, std::set<hostsim::HostOperation>{hostsim::HostOperation::kAddShortcutMenuEntry});
  ASSERT_GE(host_.menuEntryId(), 1);

  runExport();
  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"2265.50", "POC", 0x0000FF}}));
}

}  // namespace
}  // namespace eqtest
