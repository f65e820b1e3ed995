// Which names may become the notes file. The rule never opens anything, so
// real device names (serial ports too) are safe to list here.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "notes_file/notes_file_name.h"
#include "tools_platform/text_code_page.h"
#include "support/printable_text.h"

namespace {

// One name and the single verdict it must get. Where a name breaks several rules, the verdict also
// fixes which rule wins: "NUL.txt" is a device rather than a wrong extension, and "c:x.csv" is
// outside rather than a colon.
struct NameCase {
  const char* name;
  NameVerdict verdict;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. The quotes make a trailing blank visible, as in "out.csv ".
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
  return out << '"' << eqtest::printableText(c.name) << '"';
}

class NotesFileNameTest : public ::testing::TestWithParam<NameCase> {};

// These names are plain ASCII and go to the rule unconverted; PortNumberTest converts its names
// first.
TEST_P(NotesFileNameTest, JudgesTheNameAsEntered) {
  EXPECT_EQ(judgeNotesFileName(GetParam().name), GetParam().verdict);
}

constexpr NameVerdict kAccepted = NameVerdict::kAccepted;
constexpr NameVerdict kNoFileName = NameVerdict::kNoFileName;
constexpr NameVerdict kOutside = NameVerdict::kOutsideDataDirectory;
constexpr NameVerdict kColon = NameVerdict::kHoldsColon;
constexpr NameVerdict kDotOrBlank = NameVerdict::kEndsInDotOrBlank;
constexpr NameVerdict kNotCsv = NameVerdict::kNotCsv;
constexpr NameVerdict kDevice = NameVerdict::kDeviceName;

// Near misses of the other groups: "console.csv" only begins like CON, "COM10.csv" has two digits,
// "LPT.csv" has none, and "..notes.csv" isn't a ".." part. "INVALID" passes without an extension.
INSTANTIATE_TEST_SUITE_P(
    Accepted, NotesFileNameTest,
    ::testing::Values(NameCase{"out.csv", kAccepted}, NameCase{"ESM5.CSV", kAccepted},
                      NameCase{"ESM5.Csv", kAccepted}, NameCase{"INVALID", kAccepted},
                      NameCase{"notes\\ESM5.csv", kAccepted}, NameCase{"notes/ESM5.csv", kAccepted},
                      NameCase{".\\out.csv", kAccepted}, NameCase{"notes..2.csv", kAccepted},
                      NameCase{"..notes.csv", kAccepted}, NameCase{"a b.csv", kAccepted},
                      NameCase{"console.csv", kAccepted}, NameCase{"COM10.csv", kAccepted},
                      NameCase{"LPT.csv", kAccepted}, NameCase{"nullity\\x.csv", kAccepted},
                      NameCase{"my.notes.csv", kAccepted}));

// A "." as the last part names no file, and gets this verdict rather than the one for a trailing
// dot.
INSTANTIATE_TEST_SUITE_P(
    NoFile, NotesFileNameTest,
    ::testing::Values(NameCase{"", kNoFileName}, NameCase{".", kNoFileName},
                      NameCase{"notes\\", kNoFileName}, NameCase{"notes/.", kNoFileName}));

// Drive, root and share prefixes are refused with either slash. A ".." part is refused wherever it
// stands, not resolved: "notes/../x.csv" would end up inside the directory and still fails.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheDataDirectory, NotesFileNameTest,
    ::testing::Values(NameCase{"C:\\Users\\x.csv", kOutside}, NameCase{"c:x.csv", kOutside},
                      NameCase{"C:x.csv", kOutside}, NameCase{"\\x.csv", kOutside},
                      NameCase{"/etc/x.csv", kOutside}, NameCase{"\\\\server\\share\\x.csv", kOutside},
                      NameCase{"//server/share/x.csv", kOutside},
                      NameCase{"\\\\?\\C:\\x.csv", kOutside}, NameCase{"\\\\.\\NUL", kOutside},
                      NameCase{"\\\\.\\pipe\\notes", kOutside}, NameCase{"..\\x.csv", kOutside},
                      NameCase{"../x.csv", kOutside}, NameCase{"notes\\..\\..\\x.csv", kOutside},
                      NameCase{"notes/../x.csv", kOutside}, NameCase{"..", kOutside},
                      NameCase{"..\\..\\Start Menu\\Programs\\Startup\\run.bat", kOutside}));

// Colons that don't follow a single letter at the very start. On NTFS "old.csv:stream" would write
// to a stream of old.csv instead of to a file of its own.
INSTANTIATE_TEST_SUITE_P(
    Colon, NotesFileNameTest,
    ::testing::Values(NameCase{"old.csv:stream", kColon}, NameCase{"old.csv::$DATA", kColon},
                      NameCase{"notes\\C:x.csv", kColon}, NameCase{"ab:c.csv", kColon}));

// Windows drops trailing dots and blanks, so "out.csv." would open out.csv. Directory parts count
// too, and "..." or ".. " falls here because it isn't exactly "..".
INSTANTIATE_TEST_SUITE_P(
    EndsInDotOrBlank, NotesFileNameTest,
    ::testing::Values(NameCase{"out.csv.", kDotOrBlank}, NameCase{"out.csv ", kDotOrBlank},
                      NameCase{"out.", kDotOrBlank}, NameCase{"notes.\\x.csv", kDotOrBlank},
                      NameCase{"notes \\x.csv", kDotOrBlank}, NameCase{"...\\x.csv", kDotOrBlank},
                      NameCase{".. \\x.csv", kDotOrBlank}));

// Only the last extension of the last part counts, so "x.csv.bat" and "notes.csv\x.exe" fail. The
// leading dot of ".profile" begins an extension as well.
INSTANTIATE_TEST_SUITE_P(
    OtherExtension, NotesFileNameTest,
    ::testing::Values(NameCase{"x.bat", kNotCsv}, NameCase{"x.txt", kNotCsv},
                      NameCase{"ESM5.dat", kNotCsv}, NameCase{"x.csv.bat", kNotCsv},
                      NameCase{"x.csvx", kNotCsv}, NameCase{"x.cs", kNotCsv},
                      NameCase{"notes.csv\\x.exe", kNotCsv}, NameCase{".profile", kNotCsv}));

// Windows reserves these names in any case and with an extension added. The part is judged up to
// its first dot, less trailing blanks, so "aux.tar.gz" and "NUL .csv" match, and a directory part
// such as "CON\x.csv" is enough.
INSTANTIATE_TEST_SUITE_P(
    Devices, NotesFileNameTest,
    ::testing::Values(NameCase{"CON", kDevice}, NameCase{"PRN", kDevice}, NameCase{"AUX", kDevice},
                      NameCase{"NUL", kDevice}, NameCase{"nul", kDevice}, NameCase{"Nul", kDevice},
                      NameCase{"nul.csv", kDevice}, NameCase{"NUL.txt", kDevice},
                      NameCase{"COM0", kDevice}, NameCase{"COM1", kDevice}, NameCase{"com9", kDevice},
                      NameCase{"COM1.csv", kDevice}, NameCase{"LPT0", kDevice},
                      NameCase{"lpt1.csv", kDevice}, NameCase{"LPT9", kDevice},
                      NameCase{"NUL .csv", kDevice},
                      NameCase{"aux.tar.gz", kDevice}, NameCase{"notes\\NUL", kDevice},
                      NameCase{"CON\\x.csv", kDevice}, NameCase{"a/com1/x.csv", kDevice}));

// A port's number is one character of the code page, here as UTF-8 and in
// the program's ANSI code page (1252 under Wine, where ¹ is the byte B9);
// the code page tests read B9 in 932 as a katakana.
struct PortCase {
  const char* utf8;
  NameVerdict verdict;
};

std::ostream& operator<<(std::ostream& out, const PortCase& c) {
  return out << '"' << eqtest::printableText(c.utf8) << '"';
}

class PortNumberTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortNumberTest, IsOneCharacterOfTheCodePage) {
  const std::optional<std::string> name = platform::toAnsiCodePage(GetParam().utf8);
  // Stops the test here when the conversion gives nothing, since the next line dereferences the
  // optional.
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(judgeNotesFileName(name->c_str()), GetParam().verdict);
}

// Windows counts superscript one, two and three as port digits. One half and e acute are single
// characters that are no port number, and two superscripts are one too many, as with COM10.
INSTANTIATE_TEST_SUITE_P(
    Superscripts, PortNumberTest,
    ::testing::Values(PortCase{"COM\u00B9.csv", kDevice}, PortCase{"lpt\u00B2", kDevice},
                      PortCase{"Com\u00B3\\x.csv", kDevice}, PortCase{"COM\u00B9 .csv", kDevice},
                      PortCase{"COM\u00BD.csv", kAccepted},
                      PortCase{"COM\u00B9\u00B9.csv", kAccepted},
                      PortCase{"LPT\u00E9.csv", kAccepted}));

}  // namespace
