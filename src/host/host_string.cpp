#include "host/host_string.h"

#include <cstring>

namespace {

const char kModuleEmptyText[] = "";

void releaseOwned(HostString& s) {
  if (s.ownsText != 0 && s.text != nullptr) releaseText(s.text);
}

void makeEmpty(HostString& s) {
  s.text = s.emptyText;
  s.ownsText = 0;
}

// A zero-filled heap copy of `length` bytes of `text` in a buffer of `room` bytes.
char* heapCopy(const char* text, std::size_t length, std::size_t room) {
  char* buffer = static_cast<char*>(platform::heapAlloc(room));
  if (buffer != nullptr) std::memcpy(buffer, text, length);
  return buffer;
}

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

void constructHostString(HostString& s) {
  s.text = kModuleEmptyText;
  s.emptyText = kModuleEmptyText;
  s.ownsText = 0;
  s.changed = 0;
}

bool assignHostString(HostString& s, const char* text) {
  // The new text may live in the old buffer: copy it before releasing.
  char* buffer = nullptr;
  bool ok = true;
  if (hasText(text)) {
    std::size_t length = std::strlen(text);
    buffer = heapCopy(text, length, length + 5);
    ok = buffer != nullptr;
  }
  releaseOwned(s);
  makeEmpty(s);
  if (buffer != nullptr) {
    s.text = buffer;
    s.ownsText = 1;
  }
  s.changed = 1;
  return ok;
}

void releaseHostString(HostString& s) {
  releaseOwned(s);
  makeEmpty(s);
}
