#pragma once
// Debian's Chromium, headless, on a page of the tests.

#include <filesystem>
#include <string>

namespace eqtest {

// The Chromium program: EQ_CHROMIUM from the environment, or the build's.
std::string chromium();

// Runs headless Chromium on the page with `action` (--dump-dom > file, or
// --screenshot=file); true when it exits 0. Its messages go to
// workDir/chromium.log. Each run gets a new profile folder below workDir and
// leaves it there: Chromium's helper processes may still write into it after
// Chromium itself has exited, and the test's folder is cleared before its next run.
bool runChromium(const std::filesystem::path& page, const std::string& action,
                 const std::filesystem::path& workDir);

}  // namespace eqtest
