#include "levels/level_table.h"

#include <functional>

namespace {

std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

std::size_t LevelTable::Index::find(std::string_view text, std::size_t hash) const {
  for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const std::uint32_t taken = slots_.get()[slot];
    if (taken == 0 || levels_[taken - 1].text == text) return slot;
  }
}

void LevelTable::Index::grow() {
  constexpr std::size_t kMostSlots = static_cast<std::size_t>(-1) / sizeof(std::uint32_t);
  if (mask_ + 1 > kMostSlots / 4) throw std::bad_alloc();
  // Four times as many: fewer moves, and a quarter taken right after one.
  const std::size_t count = mask_ == 0 ? kFirstSlots : 4 * (mask_ + 1);
  // The old slots are dropped as soon as the new ones hold every level.
  HeapPointer<std::uint32_t> grown(
      static_cast<std::uint32_t*>(heapBlock(count * sizeof(std::uint32_t))));
  slots_.swap(grown);
  mask_ = static_cast<std::uint32_t>(count - 1);
  // The texts are distinct: each goes to the first free slot of its probe.
  taken_ = 0;
  for (const Level& level : levels_) {
    std::size_t slot = hashOf(level.text) & mask_;
    while (!isFree(slot)) slot = (slot + 1) & mask_;
    takeForNext(slot);
  }
}

void LevelTable::add(std::string_view level, std::string_view note, std::int32_t color) {
  const std::size_t hash = hashOf(level);
  // Every request before the level goes in: a failure leaves the table as it was.
  index_.reserveOneMore();
  const std::size_t slot = index_.find(level, hash);
  if (!index_.isFree(slot)) {
    merge(levels_[index_.positionAt(slot)], note, color);
    return;
  }
  const char* const stored = texts_.storePair(level, note);
  levels_.emplace_back(std::string_view(stored, level.size()),
                       std::string_view(stored + level.size() + 1, note.size()), color);
  index_.takeForNext(slot);
}

void LevelTable::merge(Level& level, std::string_view note, std::int32_t color) {
  if (note == fillText_) return;
  if (level.note == fillText_) {
    level.note = texts_.store(note);
    level.merged = OwnedText();
    level.color = color;
    return;
  }
  if (level.holdsFirstNote()) {
    level.note = texts_.storeJoined({level.note, separator_, note});
    return;
  }
  // An empty merged text is simply made again.
  if (!level.merged.empty()) {
    level.merged.append(separator_, note);
  } else {
    level.merged = OwnedText({level.note, separator_, note});
  }
  level.note = level.merged.view();
}
