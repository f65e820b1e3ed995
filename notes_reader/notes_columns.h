#pragma once
// The columns of a notes file in the order the study writes them: the one
// list the study's header row and the reader both go by.

#include <cstddef>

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

// The header row the study writes, CR LF included (234 bytes): the names
// above, each quoted, joined by commas.
inline constexpr char kNotesHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof kNotesHeaderRow - 1 == 234);

// The columns a page shows, by their place in the study's row.
enum NotesColumn : std::size_t {
  kSymbolColumn = 0,
  kPriceColumn = 1,
  kNoteColumn = 2,
  kForegroundColumn = 3,
  kBackgroundColumn = 4,
  kAlignmentColumn = 5,
  kShownColumns = 6,
};
