/*
 * Builds one shell command that runs headless Chromium on a local page and reports whether it
 * exited with 0. Each call takes a profile folder that did not exist before.
 */
#include "support/headless_chromium.h"

#include <cstdlib>

namespace eqtest {

namespace fs = std::filesystem;

std::string chromium() {
  const char* setting = std::getenv("EQ_CHROMIUM");
  // A variable that is set but empty counts as unset.
  return setting != nullptr && setting[0] != '\0' ? setting : EQ_CHROMIUM;
}

namespace {

// Chromium refuses to run as root inside its sandbox.
bool runsAsRoot() { return std::system("test \"$(id -u)\" = 0") == 0; }

fs::path newProfileFolder(const fs::path& workDir) {
  for (int n = 1;; ++n) {
    const fs::path profile = workDir / ("chromium-profile-" + std::to_string(n));
    // create_directories returns false for a folder that already exists, so the loop moves on to
    // the next number.
    if (fs::create_directories(profile)) return profile;
  }
}

}  // namespace

bool runChromium(const fs::path& page, const std::string& action, const fs::path& workDir) {
  const fs::path profile = newProfileFolder(workDir);
  // The action stays unquoted so that the shell carries out a redirection in it.
  const std::string command =
      "timeout 120 '" + chromium() + "' --headless --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --hide-scrollbars --window-size=1280,1000 --user-data-dir='" + profile.string() + "'" +
      (runsAsRoot() ? " --no-sandbox" : "") + " " + action + " 'file://" + page.string() + "'" +
      " 2>>'" + (workDir / "chromium.log").string() + "'";
  return std::system(command.c_str()) == 0;
}

}  // namespace eqtest
