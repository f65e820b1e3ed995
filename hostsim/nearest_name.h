#pragma once
// The known name a mistyped one most likely meant, for "did you mean" hints.

#include <optional>
#include <string>
#include <vector>

namespace hostsim {

// The known name nearest to `given` within two edits (a character added,
// dropped, changed, or two neighbours swapped), the first of equals; none
// when none is that near, or when the edits would replace all of `given`.
std::optional<std::string> nearestName(const std::string& given,
                                       const std::vector<std::string>& known);

// "; did you mean X?" for the nearest name, in double quotes when `quote`;
// empty when there is none.
std::string didYouMean(const std::string& given, const std::vector<std::string>& known,
                       bool quote = false);

}  // namespace hostsim
