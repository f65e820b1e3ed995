#include "text/owned_text.h"

#include <cstring>
#include <utility>

#include "text/heap_allocator.h"

namespace {

// A zero-filled block holding `first` then `second`, of `room` bytes.
char* joinedCopy(std::string_view first, std::string_view second, std::size_t room) {
  char* block = static_cast<char*>(heapBlock(room));
  if (!first.empty()) std::memcpy(block, first.data(), first.size());
  if (!second.empty()) std::memcpy(block + first.size(), second.data(), second.size());
  return block;
}

}  // namespace

OwnedText::OwnedText(std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) length_ += part.size();
  if (length_ == 0) return;
  room_ = length_ + 1;
  text_ = static_cast<char*>(heapBlock(room_));
  char* next = text_;
  for (std::string_view part : parts) {
    if (!part.empty()) std::memcpy(next, part.data(), part.size());
    next += part.size();
  }
}

OwnedText OwnedText::adopt(HostString& s) {
  if (s.ownsText == 0 || s.text == nullptr) return OwnedText(textOf(s));
  OwnedText taken;
  taken.text_ = const_cast<char*>(s.text);
  taken.length_ = std::strlen(s.text);
  taken.room_ = taken.length_ + 1;
  s.text = s.emptyText;
  s.ownsText = 0;
  return taken;
}

OwnedText::OwnedText(OwnedText&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), length_(std::exchange(other.length_, 0)),
      room_(std::exchange(other.room_, 0)) {}

OwnedText& OwnedText::operator=(OwnedText&& other) noexcept {
  OwnedText old(std::move(*this));
  text_ = std::exchange(other.text_, nullptr);
  length_ = std::exchange(other.length_, 0);
  room_ = std::exchange(other.room_, 0);
  return *this;
}

OwnedText::~OwnedText() { releaseText(text_); }

void OwnedText::append(std::string_view first, std::string_view second) {
  const std::size_t length = length_ + first.size() + second.size();
  if (length + 1 > room_) {
    const std::size_t room = length + 1 + length / 2;
    char* block = joinedCopy(view(), std::string_view(), room);
    releaseText(text_);
    text_ = block;
    room_ = room;
  }
  if (!first.empty()) std::memcpy(text_ + length_, first.data(), first.size());
  if (!second.empty()) std::memcpy(text_ + length_ + first.size(), second.data(), second.size());
  length_ = length;
  text_[length_] = '\0';
}
