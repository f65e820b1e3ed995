#pragma once
// The notes file's form as the importing application reads it: the header
// row the study writes and the columns of every row by position. The study
// writes it; the notes reader reads files back by it.

#include <cstddef>

// The header row, CR LF included (234 bytes).
inline constexpr char kNotesHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof kNotesHeaderRow - 1 == 234);

// Fields of every row, the header's included.
constexpr std::size_t kNotesFields = 12;

// The columns the study fills, by position; the six after them stay empty.
enum NotesColumn : std::size_t {
  kSymbolColumn = 0,
  kPriceColumn = 1,
  kNoteColumn = 2,
  kForegroundColumn = 3,
  kBackgroundColumn = 4,
  kAlignmentColumn = 5,
};
