#pragma once
// The module's own text: one zero-terminated block of the process heap, or
// none for the empty text. Views (std::string_view, const char*) read it.

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/heap.h"

class OwnedText {
 public:
  OwnedText() noexcept = default;
  // A copy; throws std::bad_alloc.
  explicit OwnedText(std::string_view text) : OwnedText({text}) {}
  // The parts one after the other, in one block; throws std::bad_alloc.
  explicit OwnedText(std::initializer_list<std::string_view> parts);
  // Takes over a zero-terminated block of the process heap holding `length`
  // bytes and the zero; the block is then the text's to release.
  static OwnedText takeOver(char* block, std::size_t length) noexcept;

  OwnedText(OwnedText&& other) noexcept;
  OwnedText& operator=(OwnedText&& other) noexcept;
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;
  // Inline: most texts that end are empty or moved from.
  ~OwnedText() {
    if (text_ != nullptr) platform::heapFree(text_);
  }

  // Appends both texts; the block grows by half again when full, so that many
  // appends cost their total length. On std::bad_alloc the text is unchanged.
  void append(std::string_view first, std::string_view second);

  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {c_str(), length_}; }
  // Zero-terminated, never null.
  const char* c_str() const { return text_ != nullptr ? text_ : ""; }

 private:
  char* text_ = nullptr;
  std::size_t length_ = 0;
  std::size_t room_ = 0;  // bytes of the block, its terminating zero included
};

// Two texts joined and zero-terminated: on the stack when they fit, else in
// one heap block. Views into itself, so it neither copies nor moves.
class JoinedText {
 public:
  // Throws std::bad_alloc for a text too long for the stack.
  JoinedText(std::string_view first, std::string_view second);
  JoinedText(const JoinedText&) = delete;
  JoinedText& operator=(const JoinedText&) = delete;

  std::string_view view() const { return view_; }

 private:
  static constexpr std::size_t kStackRoom = 256;

  char onStack_[kStackRoom];
  OwnedText onHeap_;
  std::string_view view_;
};
