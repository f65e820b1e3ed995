#pragma once
// The texts of a notes file as the trader typed them, in UTF-8. The study
// writes the bytes of the charting program's ANSI code page: a file that is
// UTF-8 throughout was saved again by another program and is shown as UTF-8;
// any other, the Windows build converts from the ANSI code page and the
// Linux build reads as Windows-1252.

#include <string>
#include <string_view>

namespace viewer {

class FileTexts {
 public:
  explicit FileTexts(const std::string& fileBytes);

  std::string operator()(std::string_view text) const;

  // The file is UTF-8 and holds more than ASCII.
  bool utf8Text() const { return utf8_ && !ascii_; }

 private:
  bool utf8_ = false;
  bool ascii_ = false;
};

// Windows-1252 bytes as UTF-8; the five bytes it leaves unassigned become U+FFFD.
std::string utf8FromWindows1252(std::string_view text);

}  // namespace viewer
