/*
 * Builds and grows zero-terminated texts in process-heap blocks. Construction measures its parts
 * before allocating, so one block suffices; a move passes the block on and leaves the source
 * empty; append replaces the block only when its room runs out. JoinedText falls back on the same
 * blocks when its stack buffer is too small.
 */
#include "text/owned_text.h"

#include <cstring>
#include <utility>

#include "platform/heap_allocator.h"

namespace {

// `first` then `second` at `out`.
void putJoined(char* out, std::string_view first, std::string_view second) {
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!first.empty()) std::memcpy(out, first.data(), first.size());
  if (!second.empty()) std::memcpy(out + first.size(), second.data(), second.size());
}

// A zero-filled block holding `first` then `second`, of `room` bytes.
char* joinedCopy(std::string_view first, std::string_view second, std::size_t room) {
  char* block = static_cast<char*>(heapBlock(room));
  putJoined(block, first, second);
  return block;
}

}  // namespace

OwnedText::OwnedText(std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) length_ += part.size();
  if (length_ == 0) return;
  // The extra byte keeps the block's zero fill and so ends the text.
  room_ = length_ + 1;
  text_ = static_cast<char*>(heapBlock(room_));
  char* next = text_;
  for (std::string_view part : parts) {
    if (!part.empty()) std::memcpy(next, part.data(), part.size());
    next += part.size();
  }
}

OwnedText OwnedText::takeOver(char* block, std::size_t length) noexcept {
  OwnedText taken;
  taken.text_ = block;
  taken.length_ = length;
  taken.room_ = length + 1;
  return taken;
}

OwnedText::OwnedText(OwnedText&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), length_(std::exchange(other.length_, 0)),
      room_(std::exchange(other.room_, 0)) {}

OwnedText& OwnedText::operator=(OwnedText&& other) noexcept {
  // Takes the present block and releases it on return; a self-move therefore leaves the text
  // empty.
  OwnedText old(std::move(*this));
  text_ = std::exchange(other.text_, nullptr);
  length_ = std::exchange(other.length_, 0);
  room_ = std::exchange(other.room_, 0);
  return *this;
}

JoinedText::JoinedText(std::string_view first, std::string_view second) {
  const std::size_t length = first.size() + second.size();
  // 255 bytes still fit beside the zero; 256 go to the heap.
  if (length >= kStackRoom) {
    onHeap_ = OwnedText({first, second});
    view_ = onHeap_.view();
    return;
  }
  putJoined(onStack_, first, second);
  onStack_[length] = '\0';
  view_ = std::string_view(onStack_, length);
}

void OwnedText::append(std::string_view first, std::string_view second) {
  const std::size_t length = length_ + first.size() + second.size();
  if (length + 1 > room_) {
    // A new length of 100 gets 151 bytes: the text, its zero and 50 to spare.
    const std::size_t room = length + 1 + length / 2;
    char* block = joinedCopy(view(), std::string_view(), room);
    platform::heapFree(text_);
    text_ = block;
    room_ = room;
  }
  putJoined(text_ + length_, first, second);
  length_ = length;
  text_[length_] = '\0';
}
