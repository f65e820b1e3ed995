#pragma once
// Texts that live as long as the arena, copied into a few large blocks of the
// process heap: no block or header per text, and a block never moves.

#include <cstddef>
#include <string_view>

class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena();

  // A zero-terminated copy; throws std::bad_alloc, the arena unchanged.
  std::string_view store(std::string_view text);

 private:
  struct Block;

  // Makes room for `size` bytes in a new block.
  void addBlock(std::size_t size);

  Block* last_ = nullptr;
  char* free_ = nullptr;   // the next byte of the last block
  std::size_t left_ = 0;   // bytes after free_ in the last block
};
