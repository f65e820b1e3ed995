#pragma once
// The export's levels, keyed by the text that the chart gives their price.
// One note and one colour per level; rows come out in first-seen order.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/heap_allocator.h"
#include "text/owned_text.h"
#include "text/text_arena.h"

// A level as the rows show it. Both texts stay valid until the table changes.
struct LevelRow {
  std::string_view level;
  std::string_view note;
  std::int32_t color;  // 0x00BBGGRR
};

class LevelTable {
 public:
  // The fill text and the separator of the export: viewed, so they must
  // outlive the table.
  LevelTable(std::string_view fillText, std::string_view separator)
      : fillText_(fillText), separator_(separator) {}

  // Adds the level at its text, or merges the note into it, by the first rule
  // that holds:
  //   the note equals the fill text    -> nothing changes;
  //   the stored note is the fill text -> note and colour are replaced;
  //   otherwise                        -> stored note + separator + note, colour kept.
  // Throws std::bad_alloc; the table is then as it was before the call.
  void add(std::string_view level, std::string_view note, std::int32_t color);

  // Calls visit(LevelRow) for every level, in first-seen order.
  template <typename Visit>
  void visitRows(Visit visit) const {
    for (const Level& level : levels_) visit(LevelRow{level.text, level.note, level.color});
  }

 private:
  // The text and its first note lie side by side in the arena. The first
  // merge joins the note there too; from the second on it grows in a text of
  // its own, so that many merges cost their total length.
  struct Level {
    Level(std::string_view text, std::string_view note, std::int32_t color)
        : text(text), note(note), color(color) {}

    std::string_view text;
    std::string_view note;  // in the arena, or the merged text's
    OwnedText merged;
    std::int32_t color;

    bool holdsFirstNote() const { return note.data() == text.data() + text.size() + 1; }
  };

  using Levels = std::deque<Level, HeapAllocator<Level>>;

  // Open addressing on the levels' texts, at most half the slots taken: a
  // standard map's nodes cost 24 bytes a level more (bench/README.md). A
  // taken slot holds the level's position plus one; 0 when free.
  class Index {
   public:
    explicit Index(const Levels& levels) : levels_(levels) {}
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    // The slot of `text`: the level's, or the free one where it would go.
    std::size_t find(std::string_view text, std::size_t hash) const;
    // Room for one level more; throws std::bad_alloc, the index unchanged.
    void reserveOneMore() {
      if (mask_ == 0 || 2 * (taken_ + 1) > mask_ + 1) grow();
    }
    // The slot becomes that of the next level.
    void takeForNext(std::size_t slot) { slots_.get()[slot] = static_cast<std::uint32_t>(++taken_); }
    std::size_t positionAt(std::size_t slot) const { return slots_.get()[slot] - 1; }
    bool isFree(std::size_t slot) const { return slots_.get()[slot] == 0; }

   private:
    void grow();

    const Levels& levels_;
    HeapPointer<std::uint32_t> slots_;
    std::uint32_t mask_ = 0;  // slot count minus one; no slots at all while 0
    std::size_t taken_ = 0;   // the levels' count, kept here: the deque counts slowly
  };

  void merge(Level& level, std::string_view note, std::int32_t color);

  const std::string_view fillText_;
  const std::string_view separator_;
  TextArena texts_;
  // A deque: growing never holds an old and a new copy of the levels.
  Levels levels_;
  Index index_{levels_};
};
