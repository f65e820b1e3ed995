#pragma once
// The page of a notes file as the viewer shows it: every row, the import
// problems and the readability warnings, headed by the viewer's version.

#include <optional>
#include <string>
#include <vector>

#include "notes_page/html_page.h"
#include "notes_page/notes_csv.h"

namespace viewer {

// `fileName` as the page names the file, in UTF-8; `records` read from
// `bytes` without their byte-order mark, and accepted by notANotesFile.
NotesPage viewerPage(const std::string& fileName, const std::string& bytes,
                     const std::vector<NotesRecord>& records, std::optional<float> tickSize);

}  // namespace viewer
