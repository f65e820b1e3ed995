#pragma once
// What a trader most likely did not mean, though the study takes it: warnings
// that change nothing of the run.

#include <optional>
#include <string>
#include <vector>

#include "hostsim/host.h"

namespace hostsim {

// From the inputs as they stand before the pick: chart-list pieces that are
// not plain numbers, an empty Symbol or file name, and on Linux a file name
// that Windows would refuse. Texts in UTF-8.
std::vector<std::string> inputWarnings(Host& host);

// The text the string input of that name holds, in UTF-8; none without such
// an input or without a text.
std::optional<std::string> inputText(Host& host, const std::string& name);

}  // namespace hostsim
