#pragma once
// What the drawing source and the level table take from the inputs, read once
// at the start of an export: a host that re-enters the study during the export
// cannot change them halfway.

#include "text/owned_text.h"

struct SourceSettings {
  OwnedText highSuffix;         // appended to a rectangle's text for its high level
  OwnedText lowSuffix;          // appended to a rectangle's text for its low level
  OwnedText fillText;           // the note of the fill levels, and what never merges
  OwnedText separator;          // between notes merged at one price
  bool importSinglePrint;       // rectangles are harvested
  bool importLine;              // lines and rays are harvested
  bool fillSinglePrint;         // the ticks between a rectangle's edges become levels
};
