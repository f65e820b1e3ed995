// Names in code page 932 (Japanese), where the second byte of a character
// may be 0x5C, the backslash: the name rule must read characters, not bytes.
// Windows only; ctest runs this program in a Japanese locale, so that Wine's
// ANSI code page is 932.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text_code_page.h"
#include "support/study_fixture.h"

namespace eqtest {
namespace {

using hostsim::LogLine;

struct CodePageCase {
  const char* label;
  const char* utf8;
  const char* ansi;    // the same name in code page 932
  const char* reason;  // the refusal's reason line; null when the name is accepted
};

std::ostream& operator<<(std::ostream& out, const CodePageCase& c) { return out << c.label; }

// Through the runtime's narrow calls, which take names in the ANSI code page.
std::string readAnsiNamedFile(const char* name) {
  std::ifstream file(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class CodePage932Test : public StudyTest, public ::testing::WithParamInterface<CodePageCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::toAnsiCodePage(GetParam().utf8), std::string(GetParam().ansi))
        << "the ANSI code page is not 932";
  }
};

TEST_P(CodePage932Test, NameIsJudgedByItsCharacters) {
  const std::string name = GetParam().ansi;
  host_.setString(kFileNameInput, name.c_str());
  runExport();

  const auto entries = std::distance(std::filesystem::directory_iterator(dir_), {});
  if (GetParam().reason == nullptr) {
    EXPECT_EQ(host_.log()[1], (LogLine{"File created in Data directory : " + name, 0}));
    EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
    EXPECT_EQ(readAnsiNamedFile(name.c_str()).substr(0, 234), kHeaderRow);
    EXPECT_EQ(entries, 1);
  } else {
    const std::vector<LogLine> expected{
        {"export:in", 0}, {"Error creating output data file : " + name, 1}, {GetParam().reason, 1}};
    EXPECT_EQ(host_.log(), expected);
    EXPECT_EQ(entries, 0);
  }
}

const char kNotCsv[] = "File name refused: only .csv files are written";

// 予 is 97 5C, 定 92 E8, 表 95 5C, ソ 83 5C.
INSTANTIATE_TEST_SUITE_P(
    Names, CodePage932Test,
    ::testing::Values(
        CodePageCase{"Schedule", "予定表.csv", "\x97\x5C\x92\xE8\x95\x5C.csv", nullptr},
        CodePageCase{"NoExtension", "ESM5表", "ESM5\x95\x5C", nullptr},
        CodePageCase{"DeviceNameAfterACharacter", "ソCON.csv", "\x83\x5C" "CON.csv", nullptr},
        CodePageCase{"ProgramExtension", "x.exeソa", "x.exe\x83\x5C" "a", kNotCsv},
        CodePageCase{"LibraryExtension", "ESM5.dll表x", "ESM5.dll\x95\x5Cx", kNotCsv}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace eqtest
