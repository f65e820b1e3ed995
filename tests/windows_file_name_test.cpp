// The names the study on Windows refuses, as the Linux build warns of them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hostsim/windows_file_name.h"
#include "notes_file/notes_file_name.h"

namespace {

// Pairs a name with the exact text windowsRefusal must return for it. A null reason means it must
// return no reason at all.
struct NameCase {
  const char* name;  // in UTF-8, as a scenario gives it
  const char* reason;  // null: taken
};

// Both tests run over this table, so a new row must hold for each. Names that break two rules fix
// which reason comes first: "C:\\x.csv" is told of its drive letter and not of its ':',
// "ES:M5?.csv" of the ':' and not of the '?', and a .txt name starting with lpt and a superscript
// one of the device name and not of the extension.
const NameCase kCases[] = {
    {"ESM5-ExportQuenlor.csv", nullptr},
    {"notes\\ESM5.csv", nullptr},
    {"notes/ESM5.CSV", nullptr},
    {"notes..2.csv", nullptr},
    {"INVALID", nullptr},
    {"console.csv", nullptr},
    {"COM10.csv", nullptr},
    {"C:\\x.csv", "it has a drive letter"},
    {"C:x.csv", "it has a drive letter"},
    {"\\x.csv", "it is rooted, not inside the data folder"},
    {"/tmp/x.csv", "it is rooted, not inside the data folder"},
    {"\\\\server\\share\\x.csv", "it is a UNC path"},
    {"\\\\?\\C:\\x.csv", "it has a \\\\?\\ or \\\\.\\ prefix"},
    {"\\\\.\\NUL", "it has a \\\\?\\ or \\\\.\\ prefix"},
    {"..\\x.csv", "it has a .. component, out of the data folder"},
    {"notes/../../x.csv", "it has a .. component, out of the data folder"},
    {"old.csv:stream", "it holds a ':'"},
    {"ES:M5?.csv", "it holds a ':'"},
    {"ESM5?.csv", "it holds one of the characters < > \" | ? *"},
    {"a<b>.csv", "it holds one of the characters < > \" | ? *"},
    {"a|b.csv", "it holds one of the characters < > \" | ? *"},
    {"a\"b.csv", "it holds one of the characters < > \" | ? *"},
    {"a*.csv", "it holds one of the characters < > \" | ? *"},
    {"a\tb.csv", "it holds a control character"},
    {"NUL", "\"NUL\" is a reserved device name"},
    {"nul.csv", "\"nul.csv\" is a reserved device name"},
    {"com1.csv", "\"com1.csv\" is a reserved device name"},
    {"LPT9", "\"LPT9\" is a reserved device name"},
    {"aux\\x.csv", "\"aux\" is a reserved device name"},
    {"notes/Con/x.csv", "\"Con\" is a reserved device name"},
    {"nul .csv", "\"nul .csv\" is a reserved device name"},
    {"COM\u00B9.csv", "\"COM\u00B9.csv\" is a reserved device name"},
    {"lpt\u00B2", "\"lpt\u00B2\" is a reserved device name"},
    {"com\u00B3\\x.csv", "\"com\u00B3\" is a reserved device name"},
    {"COM\u00BD.csv", nullptr},
    {"COM\uFF79.csv", nullptr},
    {"caf\u00E9/n\u00E9./x.csv", "\"n\u00E9.\" ends in a dot or a blank, which Windows strips"},
    {"caf\u00E9\\lpt\u00B9.txt", "\"lpt\u00B9.txt\" is a reserved device name"},
    {"caf\u00E9\\r\u00E9sum\u00E9.txt", "its extension is .txt, not .csv"},
    {"x.csv.", "\"x.csv.\" ends in a dot or a blank, which Windows strips"},
    {"x.csv ", "\"x.csv \" ends in a dot or a blank, which Windows strips"},
    {"notes.\\x.csv", "\"notes.\" ends in a dot or a blank, which Windows strips"},
    {"notes./x.csv", "\"notes.\" ends in a dot or a blank, which Windows strips"},
    {"notes \\x.csv", "\"notes \" ends in a dot or a blank, which Windows strips"},
    {".\\x.csv", nullptr},
    {"notes/", nullptr},
    {"notes/.", nullptr},
    {"x.bat", "its extension is .bat, not .csv"},
    {"ESM5.dat", "its extension is .dat, not .csv"},
    {"notes.d\\x.txt", "its extension is .txt, not .csv"},
};

// Compares the full wording, so a reworded reason in hostsim must be changed in the table as well.
TEST(WindowsFileNameTest, RefusesWhatWindowsWouldAndTakesPlainNames) {
  for (const NameCase& c : kCases) {
    const std::optional<std::string> reason = hostsim::windowsRefusal(c.name);
    if (c.reason == nullptr) {
      EXPECT_FALSE(reason.has_value()) << c.name << ": " << reason.value_or("");
    } else {
      EXPECT_EQ(reason.value_or("(taken)"), c.reason) << c.name;
    }
  }
}

// The cast matters where plain char is signed: a byte such as 0xC3 would be negative there, and so
// below 0x80. An empty name counts as ASCII.
bool isAscii(const char* name) {
  for (const char* c = name; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) >= 0x80) return false;
  }
  return true;
}

// Characters the module leaves to the system, which then fails the creation.
bool isHostsimOwnReason(const char* reason) {
  // A std::string cannot be built from a null pointer, so a taken name becomes the empty text,
  // which matches neither reason.
  const std::string text = reason != nullptr ? reason : "";
  // Both texts must stay equal to those in kCases. If one drifts, its names are no longer skipped
  // and get compared with the module's verdict.
  return text == "it holds a control character" ||
         text == "it holds one of the characters < > \" | ? *";
}

// The warning must follow the module's own rule; the ANSI bytes of the other
// names are the module's test's.
TEST(WindowsFileNameTest, WarnsOfExactlyTheNamesTheModuleRefuses) {
  for (const NameCase& c : kCases) {
    if (!isAscii(c.name) || isHostsimOwnReason(c.reason)) continue;
    const NameVerdict verdict = judgeNotesFileName(c.name);
    // kNoFileName is not counted as a refusal, so windowsRefusal must give no reason for such a
    // name either.
    const bool refused = verdict != NameVerdict::kAccepted && verdict != NameVerdict::kNoFileName;
    // Compares whether there is a refusal, not why: the module's verdict and the warning's wording
    // may differ.
    EXPECT_EQ(hostsim::windowsRefusal(c.name).has_value(), refused) << c.name;
  }
}

}  // namespace
