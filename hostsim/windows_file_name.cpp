#include "hostsim/windows_file_name.h"

#include <algorithm>
#include <vector>

namespace hostsim {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::vector<std::string> components(const std::string& name) {
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (isSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

bool isDeviceName(const std::string& component) {
  const std::string base = upper(component.substr(0, component.find('.')));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  const bool numbered = base.size() == 4 && base[3] >= '0' && base[3] <= '9';
  return numbered && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0);
}

std::optional<std::string> prefixRefusal(const std::string& name) {
  if (name.compare(0, 4, "\\\\?\\") == 0 || name.compare(0, 4, "\\\\.\\") == 0)
    return "it has a \\\\?\\ or \\\\.\\ prefix";
  if (name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1])) return "it is a UNC path";
  if (!name.empty() && isSeparator(name[0])) return "it is rooted, not inside the data folder";
  const bool letter = name.size() >= 2 && ((name[0] >= 'A' && name[0] <= 'Z') ||
                                           (name[0] >= 'a' && name[0] <= 'z'));
  if (letter && name[1] == ':') return "it has a drive letter";
  return std::nullopt;
}

std::optional<std::string> characterRefusal(const std::string& name) {
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
  if (std::any_of(name.begin(), name.end(), control)) return "it holds a control character";
  if (name.find(':') != std::string::npos) return "it holds a ':'";
  if (name.find_first_of("<>\"|?*") != std::string::npos)
    return "it holds one of the characters < > \" | ? *";
  return std::nullopt;
}

std::optional<std::string> componentRefusal(const std::string& name) {
  const std::vector<std::string> parts = components(name);
  for (const std::string& part : parts) {
    if (part == "..") return "it has a .. component, out of the data folder";
    if (isDeviceName(part)) return "\"" + part + "\" is a reserved device name";
  }
  const char last = name.empty() ? '\0' : name.back();
  if (last == '.' || last == ' ') return "it ends in a dot or a blank, which Windows strips";
  const std::string& file = parts.back();
  const std::size_t dot = file.rfind('.');
  if (dot != std::string::npos && upper(file.substr(dot)) != ".CSV")
    return "its extension is " + file.substr(dot) + ", not .csv";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> windowsRefusal(const std::string& name) {
  if (std::optional<std::string> reason = prefixRefusal(name)) return reason;
  if (std::optional<std::string> reason = characterRefusal(name)) return reason;
  return componentRefusal(name);
}

}  // namespace hostsim
