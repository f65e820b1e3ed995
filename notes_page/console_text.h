#pragma once
// Texts of a scenario, of the study or of a notes file as a terminal may show
// them: a note holding ESC ] 0 ; ... BEL must not retitle or clear the
// trader's terminal. hostsim and the viewer print through it.

#include <string>
#include <string_view>

// Valid UTF-8 as it is, but control characters written out: a byte below
// 0x20, DEL and a byte that is no part of valid UTF-8 as \xHH, a C1 control
// character (U+0080 to U+009F) as \u00HH. The result holds no line break.
std::string consoleText(std::string_view text);
