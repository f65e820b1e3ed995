#pragma once
// The export's levels, keyed by the text that the chart gives their price.
// One note and one colour per level; rows come out in first-seen order.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/heap_allocator.h"
#include "host/input_record.h"
#include "text/owned_string.h"
#include "host/study_interface.h"
#include "notes_file/notes_file.h"

// The distinct level texts in first-seen order, with a hash index on the text
// so that finding a level does not scan the order.
class LevelOrder {
 public:
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  // The level's position, or kNotFound.
  std::size_t find(std::string_view text) const;
  // Appends a copy of the text, which must not be in the order yet; its position.
  std::size_t append(const HostString& text);

  std::size_t size() const { return texts_.size(); }
  const OwnedString& at(std::size_t position) const { return texts_[position]; }

 private:
  // Keys view the texts' heap buffers, which stay put when texts_ grows.
  using Index = std::unordered_map<std::string_view, std::size_t, std::hash<std::string_view>,
                                   std::equal_to<std::string_view>,
                                   HeapAllocator<std::pair<const std::string_view, std::size_t>>>;

  // A deque, as LevelNotes: growing never holds an old and a new copy of the
  // 76-byte strings at once, which set the export's peak memory.
  std::deque<OwnedString, HeapAllocator<OwnedString>> texts_;
  Index index_;
};

// Note and colour of each level, at the level's position in LevelOrder. Notes
// grow in place, so a level that takes many notes costs their total length,
// not its square.
using LevelNotes = std::deque<HeapText, HeapAllocator<HeapText>>;
using LevelColors = std::vector<std::int32_t, HeapAllocator<std::int32_t>>;

struct LevelTable {
  LevelOrder levelOrder;
  LevelNotes levelNotes;
  LevelColors levelColors;
};

// Adds the level at the price's text, or merges the note into it:
//   the note equals the fill text   -> nothing changes;
//   the stored note is the fill text -> note and colour are replaced;
//   otherwise                       -> stored note + separator + note, colour kept.
// Logs "updateLevels ..." on every call. Returns 0. Throws std::bad_alloc.
std::int32_t updateLevels(LevelOrder& levelOrder, LevelNotes& levelNotes,
                          LevelColors& levelColors, float price, const HostString& note,
                          std::int32_t color, const HostString& fillText,
                          const StudyInterface& sc, const HostString& separator);

// One row per level, in first-seen order.
void writeLevels(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
                 const InputRecord& foregroundColor, const InputRecord& textAlign,
                 const LevelTable& table);
