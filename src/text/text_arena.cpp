#include "text/text_arena.h"

#include "platform/heap_allocator.h"
#include "text/short_text.h"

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
  const std::size_t bytes = size > kBlockBytes - sizeof(Block) ? size + sizeof(Block) : kBlockBytes;
  if (bytes < size) throw std::bad_alloc();
  auto* block = static_cast<Block*>(heapBlock(bytes));
  block->previous = last_;
  last_ = block;
  free_ = reinterpret_cast<char*>(block + 1);
  left_ = bytes - sizeof(Block);
}

std::string_view TextArena::store(std::string_view text) {
  const std::size_t size = text.size() + 1;
  if (size > left_) addBlock(size);
  char* copy = free_;
  copyBytes(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  free_ += size;
  left_ -= size;
  return {copy, text.size()};
}
