/*
 * Packs zero-terminated texts one after another into heap blocks, so that many texts share one
 * allocation. Each block links to the one before it, and the destructor follows the links to free
 * them with the texts inside.
 */
#include "text/text_arena.h"

#include "platform/heap_allocator.h"
#include "text/word_at_a_time.h"

namespace {

// Large enough that blocks are few, small enough that an export of a handful
// of levels does not hold much.
constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

struct TextArena::Block {
  Block* previous;
  // The texts follow.
};

TextArena::~TextArena() {
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    platform::heapFree(last_);
    last_ = previous;
  }
}

void TextArena::addBlock(std::size_t size) {
  // A text too large for a standard block gets one of its own size plus the header, a sum that can
  // wrap.
  const std::size_t bytes = size > kBlockBytes - sizeof(Block) ? size + sizeof(Block) : kBlockBytes;
  if (bytes < size) throw std::bad_alloc();
  auto* block = static_cast<Block*>(heapBlock(bytes));
  block->previous = last_;
  last_ = block;
  // Whatever was left of the previous block is given up here.
  free_ = reinterpret_cast<char*>(block + 1);
  left_ = bytes - sizeof(Block);
}

std::string_view TextArena::storeJoined(std::initializer_list<std::string_view> parts) {
  std::size_t length = 0;
  for (std::string_view part : parts) length += part.size();
  if (length + 1 < length) throw std::bad_alloc();
  char* const copy = take(length + 1);
  char* next = copy;
  for (std::string_view part : parts) {
    copyBytes(next, part.data(), part.size());
    next += part.size();
  }
  *next = '\0';
  return {copy, length};
}

// "ab" and "c" take 5 bytes, each text with its zero; the second starts first.size() + 1 bytes
// past the returned pointer.
const char* TextArena::storePair(std::string_view first, std::string_view second) {
  const std::size_t size = first.size() + second.size() + 2;
  if (size < first.size()) throw std::bad_alloc();
  char* const copy = take(size);
  copyBytes(copy, first.data(), first.size());
  copy[first.size()] = '\0';
  char* const next = copy + first.size() + 1;
  copyBytes(next, second.data(), second.size());
  next[second.size()] = '\0';
  return copy;
}
