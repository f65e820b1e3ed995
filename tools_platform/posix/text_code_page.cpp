/*
 * Returns the bytes unchanged both ways, so the conversion to ANSI never yields nullopt.
 */
#include "tools_platform/text_code_page.h"

namespace platform {

std::optional<std::string> toAnsiCodePage(const std::string& utf8) { return utf8; }

std::string fromAnsiCodePage(const std::string& text) { return text; }

}  // namespace platform
