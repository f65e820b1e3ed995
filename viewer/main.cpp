/*
 * Hands the command-line arguments, the standard streams and a desktop backed by real platform
 * calls to runViewer, whose result becomes the exit status.
 */
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "tools_platform/desktop.h"
#include "viewer/view_command.h"

namespace {

class SystemDesktop : public viewer::Desktop {
 public:
  bool ownsConsole() const override { return platform::ownsConsole(); }
  bool openPage(const std::string& path) override { return platform::openWithDefaultProgram(path); }
  // The maximum count means no length limit: input is dropped through the next newline, or until
  // it ends.
  void waitForEnter() override { std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }
};

}  // namespace

int main(int argc, char** argv) {
  try {
    SystemDesktop desktop;
    return viewer::runViewer(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                             desktop);
  } catch (...) {
    // Out of memory before the command could start: the status alone tells.
  }
  return viewer::kNotViewed;
}
