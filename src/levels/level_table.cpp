#include "levels/level_table.h"

#include "text/log_line.h"

namespace {

// FNV-1a: a few instructions a byte for the short texts of prices.
std::size_t hashOf(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

constexpr std::size_t kFirstSlots = 1024;

constexpr LinePattern kUpdateLevelsLine = linePattern("updateLevels level[%s] color[%i] text[%s]");

}  // namespace

std::size_t LevelTable::Index::find(const std::deque<Level, HeapAllocator<Level>>& levels,
                                    std::string_view text, std::size_t hash) const {
  for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    if (isFree(slot) || levels[positionAt(slot)].text == text) return slot;
  }
}

void LevelTable::Index::grow(const std::deque<Level, HeapAllocator<Level>>& levels) {
  constexpr std::size_t kMostSlots = static_cast<std::size_t>(-1) / sizeof(std::uint32_t);
  if (mask_ + 1 > kMostSlots / 4) throw std::bad_alloc();
  // Four times as many: fewer moves, and a quarter taken right after one.
  const std::size_t count = mask_ == 0 ? kFirstSlots : 4 * (mask_ + 1);
  // The old slots are dropped as soon as the new ones hold every level.
  HeapPointer<std::uint32_t> grown(
      static_cast<std::uint32_t*>(heapBlock(count * sizeof(std::uint32_t))));
  slots_.swap(grown);
  mask_ = count - 1;
  // The texts are distinct: each goes to the first free slot of its probe.
  std::size_t position = 0;
  for (const Level& level : levels) {
    std::size_t slot = hashOf(level.text) & mask_;
    while (!isFree(slot)) slot = (slot + 1) & mask_;
    take(slot, position++);
  }
}

LevelRow LevelTable::row(std::size_t position) const {
  const Level& level = levels_[position];
  return LevelRow{level.text, level.note, level.color};
}

void LevelTable::add(std::string_view level, std::string_view note, std::int32_t color) {
  const std::size_t hash = hashOf(level);
  // Every request before the level goes in: a failure leaves the table as it was.
  index_.reserveOneMore(levels_);
  const std::size_t slot = index_.find(levels_, level, hash);
  if (!index_.isFree(slot)) {
    merge(levels_[index_.positionAt(slot)], note, color);
    return;
  }
  const std::string_view storedText = texts_.store(level);
  const std::string_view storedNote = texts_.store(note);
  levels_.push_back(Level{storedText, storedNote, OwnedText(), color});
  index_.take(slot, levels_.size() - 1);
}

void LevelTable::merge(Level& level, std::string_view note, std::int32_t color) {
  if (note == fillText_) return;
  if (level.note == fillText_) {
    level.note = texts_.store(note);
    level.merged = OwnedText();
    level.color = color;
    return;
  }
  // At its first merge the note leaves the arena for a text that can grow.
  const bool grown = level.note.data() == level.merged.c_str();
  if (grown) {
    level.merged.append(separator_, note);
  } else {
    level.merged = OwnedText({level.note, separator_, note});
  }
  level.note = level.merged.view();
}

void updateLevels(const StudyInterface& sc, LevelTable& table, float price,
                  std::string_view note, std::int32_t color) {
  HostString result;
  constructHostString(result);
  sc.formatPrice(&result, static_cast<double>(price), sc.valueFormat);
  const OwnedText level = OwnedText::adopt(result);
  logLine<kUpdateLevelsLine>(sc, kProgressLine, level.view(), color, note);
  table.add(level.view(), note, color);
}

void writeLevels(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
                 const InputRecord& foregroundColor, const InputRecord& textAlign,
                 const LevelTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const LevelRow row = table.row(i);
    writeLine(sc, file, symbol, foregroundColor, textAlign, row.note, row.level, row.color);
  }
}
