#include "hostsim/windows_file_name.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "names/file_name_rule.h"
#include "names/windows_names.h"

namespace hostsim {

namespace {

using names::isPathSeparator;

std::vector<std::string> components(const std::string& name) {
  // Starts with one part so that back() is valid; an empty name gives one empty part, and two
  // separators in a row give an empty part between them.
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (isPathSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// The UTF-8 name as a Western ANSI code page holds it: U+00A0 to U+00FF, the
// superscript digits among them, take one byte each.
std::string westernBytes(const std::string& utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // At the end of the name next is 0, which lies in neither range, so a lone lead byte is copied
    // unchanged.
    const auto next = static_cast<unsigned char>(i + 1 < utf8.size() ? utf8[i + 1] : 0);
    const bool latin = (lead == 0xC2 && next >= 0xA0 && next <= 0xBF) ||
                       (lead == 0xC3 && next >= 0x80 && next <= 0xBF);
    if (!latin) {
      bytes += utf8[i];
      continue;
    }
    // The lead's low two bits become the top two: C3 A9 gives C0 | 29 = E9, and C2 B2 gives 80 |
    // 32 = B2.
    bytes += static_cast<char>((lead & 0x03) << 6 | (next & 0x3F));
    ++i;
  }
  return bytes;
}

// A Western code page has no two-byte characters.
bool noLeadByte(char) noexcept { return false; }

// A byte alone is the character of its own number: westernBytes gives one
// byte to U+0000 to U+00FF only, and two or more to any other character.
std::optional<char32_t> westernCharacter(std::string_view bytes) noexcept {
  if (bytes.size() != 1) return std::nullopt;
  return static_cast<unsigned char>(bytes[0]);
}

std::optional<std::string> prefixRefusal(const std::string& name) {
  // Tested before the UNC case, which would otherwise claim these names, as they too begin with
  // two separators.
  if (name.compare(0, 4, "\\\\?\\") == 0 || name.compare(0, 4, "\\\\.\\") == 0)
    return "it has a \\\\?\\ or \\\\.\\ prefix";
  if (name.size() >= 2 && isPathSeparator(name[0]) && isPathSeparator(name[1]))
    return "it is a UNC path";
  if (!name.empty() && isPathSeparator(name[0])) return "it is rooted, not inside the data folder";
  if (names::startsWithDriveLetter(name)) return "it has a drive letter";
  return std::nullopt;
}

std::optional<std::string> characterRefusal(const std::string& name) {
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
  // control characters.
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
  if (std::any_of(name.begin(), name.end(), control)) return "it holds a control character";
  if (name.find(':') != std::string::npos) return "it holds a ':'";
  if (name.find_first_of("<>\"|?*") != std::string::npos)
    return "it holds one of the characters < > \" | ? *";
  return std::nullopt;
}

// The study's own rule, on the name's Western bytes; the reason names the
// part as the scenario gave it. The prefixes and the colon are judged before.
std::optional<std::string> componentRefusal(const std::string& name) {
  const names::NameJudgement judged =
      names::judgeFileName(westernBytes(name), {noLeadByte, westernCharacter});
  const std::string part = components(name)[judged.part];
  switch (judged.verdict) {
    case names::NameVerdict::kOutsideDataDirectory:
      return "it has a .. component, out of the data folder";
    case names::NameVerdict::kDeviceName:
      return "\"" + part + "\" is a reserved device name";
    case names::NameVerdict::kEndsInDotOrBlank:
      return "\"" + part + "\" ends in a dot or a blank, which Windows strips";
    case names::NameVerdict::kNotCsv:
      return "its extension is " + part.substr(part.rfind('.')) + ", not .csv";
    case names::NameVerdict::kAccepted:
    case names::NameVerdict::kNoFileName:
    case names::NameVerdict::kHoldsColon:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> windowsRefusal(const std::string& name) {
  if (std::optional<std::string> reason = prefixRefusal(name)) return reason;
  if (std::optional<std::string> reason = characterRefusal(name)) return reason;
  return componentRefusal(name);
}

}  // namespace hostsim
