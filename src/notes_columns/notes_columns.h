#pragma once
// The notes file's form as the importing application reads it: the columns
// in the order the study writes them and the header row made of them. The
// study writes by it; the notes reader reads files back by it.

#include <cstddef>

// Fields of every row, the header's included.
inline constexpr std::size_t kNotesFields = 12;

inline constexpr const char* kNotesColumnNames[kNotesFields] = {
    "Symbol",
    "Price Level",
    "Note",
    "Foreground Color",
    "Background Color",
    "Text Alignment",
    "Notification Enabled",
    "Sound Notification Enabled",
    "Notification Is Repeatable",
    "Delay Before Repeating",
    "Subscribing Offset",
    "Notification Sound",
};

// The header row, CR LF included (234 bytes): the names above, each quoted,
// joined by commas.
inline constexpr char kNotesHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof kNotesHeaderRow - 1 == 234);

// The columns the study fills, by position; the six after them stay empty,
// so a page shows the first kShownColumns.
enum NotesColumn : std::size_t {
  kSymbolColumn = 0,
  kPriceColumn = 1,
  kNoteColumn = 2,
  kForegroundColumn = 3,
  kBackgroundColumn = 4,
  kAlignmentColumn = 5,
  kShownColumns = 6,
};
