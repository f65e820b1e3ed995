// Names as Windows reads them in the ANSI code page: characters, not bytes.
// In the double-byte code pages the second byte of a character may be 0x5C,
// the backslash; a byte may be a superscript digit in one code page and a
// letter in another; and letter case is folded for every letter, not ASCII
// alone. Windows only: ctest runs this program in a Western locale (Wine's
// ANSI code page 1252) and in a Japanese one (932), each with its own cases.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/module_probe.h"
#include "tools_platform/text_code_page.h"
#include "support/study_fixture.h"

namespace eqtest {
namespace {

using hostsim::LogLine;

struct CodePageCase {
  const char* label;
  const char* existing;  // UTF-8: a file that lies in the folder first, or null
  const char* typed;     // UTF-8: the name the trader types; null: the existing file's 8.3 alias
  const char* reason;    // the refusal's reason line; null when the name is accepted
};

std::ostream& operator<<(std::ostream& out, const CodePageCase& c) { return out << c.label; }

const char kOldFile[] = "old rows\r\n";

// In the ANSI code page of the program; the case's code page must be it.
std::string ansiName(const char* utf8) {
  const std::optional<std::string> ansi = platform::toAnsiCodePage(utf8);
  EXPECT_TRUE(ansi.has_value()) << utf8 << " has no place in the ANSI code page";
  return ansi.value_or("");
}

// Through the runtime's narrow calls, which take names in the ANSI code page.
std::string readAnsiNamedFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class CodePageNameTest : public StudyTest, public ::testing::WithParamInterface<CodePageCase> {
 protected:
  // The name typed, in the ANSI code page; the existing file is made first.
  std::string prepareName() {
    if (GetParam().existing == nullptr) return ansiName(GetParam().typed);
    const std::string existing = ansiName(GetParam().existing);
    std::ofstream(existing, std::ios::binary) << kOldFile;
    if (GetParam().typed != nullptr) return ansiName(GetParam().typed);
    return platform::shortPathName(existing.c_str());
  }

  std::ptrdiff_t entries() const {
    return std::distance(std::filesystem::directory_iterator(dir_), {});
  }
};

TEST_P(CodePageNameTest, NameIsJudgedByItsCharacters) {
  const std::string name = prepareName();
  ASSERT_FALSE(name.empty());
  host_.setString(kFileNameInput, name.c_str());
  runExport();

  if (GetParam().reason == nullptr) {
    EXPECT_EQ(host_.log()[1], (LogLine{"File created in Data directory : " + name, 0}));
    EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
    EXPECT_EQ(readAnsiNamedFile(name).substr(0, 234), kHeaderRow);
    EXPECT_EQ(entries(), 1);
    return;
  }
  std::string reason = GetParam().reason;
  if (GetParam().typed == nullptr) reason = "File name refused: " + name + reason;
  const std::vector<LogLine> expected{
      {"export:in", 0}, {"Error creating output data file : " + name, 1}, {reason, 1}};
  EXPECT_EQ(host_.log(), expected);
  if (GetParam().existing != nullptr) {
    EXPECT_EQ(readAnsiNamedFile(ansiName(GetParam().existing)), kOldFile);
  }
  EXPECT_EQ(entries(), GetParam().existing != nullptr ? 1 : 0);
}

const char kNotCsv[] = "File name refused: only .csv files are written";
const char kDevice[] = "File name refused: it names a device, not a file";
// After "File name refused: <the alias>".
const char kAliasOfSettings[] = " is another name of settings.csvbackup";

const CodePageCase kAlias{"AliasOfAnotherFile", "settings.csvbackup", nullptr, kAliasOfSettings};

INSTANTIATE_TEST_SUITE_P(
    CodePage1252, CodePageNameTest,
    ::testing::Values(
        CodePageCase{"AccentedLetterInAnotherCase", "Öl.csv", "öl.csv", nullptr},
        // ß has no capital of its own to Windows: it stays.
        CodePageCase{"AccentedNameInCapitals", "Größe.csv", "GRÖßE.CSV", nullptr},
        kAlias,
        CodePageCase{"SuperscriptOnePort", nullptr, "COM¹.csv", kDevice},
        CodePageCase{"SuperscriptTwoPort", nullptr, "lpt²", kDevice},
        CodePageCase{"SuperscriptThreePortFolder", nullptr, "Com³\\x.csv", kDevice}),
    [](const auto& info) { return std::string(info.param.label); });

// 予 is 97 5C, 定 92 E8, 表 95 5C, ソ 83 5C; ｹ is B9 and ｳ B3, bytes that
// code page 1252 reads as superscript digits.
INSTANTIATE_TEST_SUITE_P(
    CodePage932, CodePageNameTest,
    ::testing::Values(
        CodePageCase{"Schedule", nullptr, "予定表.csv", nullptr},
        CodePageCase{"NoExtension", nullptr, "ESM5表", nullptr},
        CodePageCase{"DeviceNameAfterACharacter", nullptr, "ソCON.csv", nullptr},
        CodePageCase{"ProgramExtension", nullptr, "x.exeソa", kNotCsv},
        CodePageCase{"LibraryExtension", nullptr, "ESM5.dll表x", kNotCsv},
        CodePageCase{"GreekLettersInAnotherCase", "Αβ.csv", "αΒ.csv", nullptr},
        CodePageCase{"FullWidthLettersInAnotherCase", "ＡＢ.csv", "ａｂ.csv", nullptr},
        CodePageCase{"CyrillicLettersInAnotherCase", "Жук.csv", "жУК.csv", nullptr},
        kAlias,
        CodePageCase{"KatakanaAfterCom", nullptr, "COMｹ.csv", nullptr},
        CodePageCase{"KatakanaAfterLpt", nullptr, "lptｳ", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace eqtest
