#pragma once
// The page of a notes file as the viewer shows it: every row, what may keep
// its notes from being placed, how it differs from the study's file and what
// reads badly, headed by the viewer's version.

#include <optional>
#include <string>

#include "notes_page/html_page.h"
#include "notes_reader/notes_reader.h"

namespace viewer {

// `fileName` as the page names the file, in UTF-8; `file` read from `bytes`.
NotesPage viewerPage(const std::string& fileName, const std::string& bytes, NotesFile&& file,
                     std::optional<float> tickSize);

}  // namespace viewer
