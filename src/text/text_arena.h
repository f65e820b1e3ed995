#pragma once
// Texts that live as long as the arena, copied into a few large blocks of the
// process heap: no block or header per text, and a block never moves.

#include <cstddef>
#include <initializer_list>
#include <string_view>

class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena();

  // A zero-terminated copy; throws std::bad_alloc, the arena unchanged.
  std::string_view store(std::string_view text) { return storeJoined({text}); }
  // The parts one after the other, as one zero-terminated text; the same.
  std::string_view storeJoined(std::initializer_list<std::string_view> parts);
  // `first` and right after its zero `second`, both zero-terminated: one
  // request for the two texts of a level. Returns where `first` begins.
  const char* storePair(std::string_view first, std::string_view second);

 private:
  struct Block;

  // Room for `size` bytes: the last block's, or a new block's.
  char* take(std::size_t size) {
    if (size > left_) addBlock(size);
    char* at = free_;
    free_ += size;
    left_ -= size;
    return at;
  }
  // Makes room for `size` bytes in a new block.
  void addBlock(std::size_t size);

  Block* last_ = nullptr;
  char* free_ = nullptr;   // the next byte of the last block
  std::size_t left_ = 0;   // bytes after free_ in the last block
};
