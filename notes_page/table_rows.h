#pragma once
// Which rows of a long file the page's table shows: every row up to
// kAllRowsShown; beyond, the first and last rows and the first rows of each
// finding, so that every problem has rows to look at.

#include <cstddef>
#include <vector>

#include "notes_page/html_page.h"

// Indexes into page.levels, ascending.
std::vector<std::size_t> tableRows(const NotesPage& page);
