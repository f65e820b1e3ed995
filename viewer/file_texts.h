#pragma once
// The texts of a notes file as the trader typed them, in UTF-8. The study
// writes the bytes of the charting program's ANSI code page: the Windows
// build converts from it; the Linux build keeps a file that is UTF-8
// throughout as it is and reads any other as Windows-1252.

#include <string>

namespace viewer {

class FileTexts {
 public:
  explicit FileTexts(const std::string& fileBytes);

  std::string operator()(const std::string& text) const;

 private:
  bool utf8_;
};

// Windows-1252 bytes as UTF-8; the five bytes it leaves unassigned become U+FFFD.
std::string utf8FromWindows1252(const std::string& text);

}  // namespace viewer
