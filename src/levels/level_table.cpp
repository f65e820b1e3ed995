#include "levels/level_table.h"

#include <cstring>

#include "text/log_line.h"

namespace {

std::string_view viewOf(const HostString& s) { return std::string_view(textOf(s)); }

// The price as the chart shows it; the host's buffer is released with it.
class PriceText {
 public:
  PriceText(const StudyInterface& sc, float price) {
    constructHostString(text_, nullptr);
    sc.formatPrice(&text_, static_cast<double>(price), sc.valueFormat);
  }
  PriceText(const PriceText&) = delete;
  PriceText& operator=(const PriceText&) = delete;
  ~PriceText() { releaseHostString(text_); }

  const HostString& raw() const { return text_; }

 private:
  HostString text_;
};

}  // namespace

std::size_t LevelOrder::find(std::string_view text) const {
  auto found = index_.find(text);
  return found == index_.end() ? kNotFound : found->second;
}

std::size_t LevelOrder::append(const HostString& text) {
  texts_.emplace_back(text);
  try {
    index_.emplace(viewOf(texts_.back().raw()), texts_.size() - 1);
  } catch (...) {
    texts_.pop_back();
    throw;
  }
  return texts_.size() - 1;
}

std::int32_t updateLevels(LevelOrder& levelOrder, LevelNotes& levelNotes,
                          LevelColors& levelColors, float price, const HostString& note,
                          std::int32_t color, const HostString& fillText,
                          const StudyInterface& sc, const HostString& separator) {
  PriceText level(sc, price);
  logLine(sc, kProgressLine, "updateLevels level[%s] color[%i] text[%s]", textOf(level.raw()),
          color, textOf(note));

  const std::size_t position = levelOrder.find(viewOf(level.raw()));
  if (position == LevelOrder::kNotFound) {
    levelOrder.append(level.raw());
    levelNotes.emplace_back(textOf(note));
    levelColors.push_back(color);
    return 0;
  }

  HeapText& stored = levelNotes[position];
  if (viewOf(note) == viewOf(fillText)) return 0;
  if (std::string_view(stored) == viewOf(fillText)) {
    stored.assign(textOf(note));
    levelColors[position] = color;
    return 0;
  }
  stored.append(textOf(separator));
  stored.append(textOf(note));
  return 0;
}

void writeLevels(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
                 const InputRecord& foregroundColor, const InputRecord& textAlign,
                 const LevelTable& table) {
  // The note as a string that only views the table's text: nothing to release.
  HostString note;
  constructHostString(note, nullptr);
  for (std::size_t i = 0; i < table.levelOrder.size(); ++i) {
    note.text = table.levelNotes[i].c_str();
    writeLine(sc, file, symbol, foregroundColor, textAlign, note, table.levelOrder.at(i).raw(),
              table.levelColors[i]);
  }
}
