// The names the study on Windows refuses, as the Linux build warns of them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hostsim/windows_file_name.h"

namespace {

TEST(WindowsFileNameTest, RefusesWhatWindowsWouldAndTakesPlainNames) {
  const struct {
    const char* name;
    const char* reason;  // null: taken
  } cases[] = {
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
      {"x.csv.", "it ends in a dot or a blank, which Windows strips"},
      {"x.csv ", "it ends in a dot or a blank, which Windows strips"},
      {"x.bat", "its extension is .bat, not .csv"},
      {"ESM5.dat", "its extension is .dat, not .csv"},
      {"notes.d\\x.txt", "its extension is .txt, not .csv"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> reason = hostsim::windowsRefusal(c.name);
    if (c.reason == nullptr) {
      EXPECT_FALSE(reason.has_value()) << c.name << ": " << reason.value_or("");
    } else {
      EXPECT_EQ(reason.value_or("(taken)"), c.reason) << c.name;
    }
  }
}

}  // namespace
