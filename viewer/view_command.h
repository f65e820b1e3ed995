#pragma once
// The ExportQuenlorView command: reads one notes file and writes one HTML
// page of it, listing what would keep its notes from being imported.

#include <ostream>
#include <string>
#include <vector>

namespace viewer {

enum ViewStatus : int {
  kFileImports = 0,     // no import problem (differences and hints allowed)
  kImportProblems = 1,  // the page was written and lists import problems
  kNotViewed = 2,       // a bad command line, a file that cannot be read or is
                        // no notes file, a page that cannot be written or
                        // could not be opened in the browser
};

// What the command asks of the desktop; tests stand in for it.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The program has a console of its own: Explorer started it, with a file
  // dropped onto it, and the window closes when it ends.
  virtual bool ownsConsole() const = 0;
  // Opens the page in the default browser; false when that failed.
  virtual bool openPage(const std::string& path) = 0;
  // Returns once Enter is pressed, so that a message can be read.
  virtual void waitForEnter() = 0;
};

// `args` without the program name, in the ANSI code page on Windows. The
// summary and the page's path go to `out`, problems and warnings to `err`.
// Never throws.
int runViewer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              Desktop& desktop) noexcept;

}  // namespace viewer
