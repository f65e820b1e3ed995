#include "host/host_string.h"

#include <cstdio>
#include <cstring>

#include "platform/heap.h"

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

void formatBounded(char* buffer, const char* format, std::va_list args) {
#if defined(_WIN32)
  // The runtime's own formatting, as the host's log shows numbers elsewhere.
  buffer[kFormatLimit] = '\0';
  _vsnprintf(buffer, kFormatLimit, format, args);
#else
  std::vsnprintf(buffer, kFormatLimit + 1, format, args);
#endif
}

const char* moduleEmptyText() { return kModuleEmptyText; }

const char* textOf(const HostString& s) { return s.text != nullptr ? s.text : ""; }

void releaseText(const void* buffer) { platform::heapFree(const_cast<void*>(buffer)); }

bool constructHostString(HostString& s, const char* text) {
  s.text = kModuleEmptyText;
  s.emptyText = kModuleEmptyText;
  s.ownsText = 0;
  s.changed = 0;
  if (!hasText(text)) return true;
  std::size_t length = std::strlen(text);
  char* buffer = heapCopy(text, length, length + 1);
  if (buffer == nullptr) return false;
  s.text = buffer;
  s.ownsText = 1;
  s.changed = 1;
  return true;
}

bool copyHostString(HostString& s, const HostString& source) {
  s.text = kModuleEmptyText;
  s.emptyText = kModuleEmptyText;
  s.ownsText = 0;
  s.changed = source.changed;
  if (!hasText(source.text)) return true;
  std::size_t length = std::strlen(source.text);
  char* buffer = heapCopy(source.text, length, length + 1);
  if (buffer == nullptr) return false;
  s.text = buffer;
  s.ownsText = 1;
  return true;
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

bool appendHostString(HostString& s, const HostString& other) {
  if (!hasText(other.text)) return true;
  const char* own = textOf(s);
  std::size_t ownLength = std::strlen(own);
  std::size_t otherLength = std::strlen(other.text);
  char* buffer = heapCopy(own, ownLength, ownLength + otherLength + 1);
  if (buffer == nullptr) {
    releaseOwned(s);
    makeEmpty(s);
    return false;
  }
  std::memcpy(buffer + ownLength, other.text, otherLength);
  releaseOwned(s);
  s.text = buffer;
  s.ownsText = 1;
  s.changed = 1;
  return true;
}

bool formatHostStringV(HostString& s, const char* format, std::va_list args) {
  releaseOwned(s);
  makeEmpty(s);
  s.changed = 0;
  char* buffer = static_cast<char*>(platform::heapAlloc(kFormatLimit + 1));
  if (buffer == nullptr) return false;
  formatBounded(buffer, format, args);
  s.text = buffer;
  s.ownsText = 1;
  s.changed = 1;
  return true;
}

bool formatHostString(HostString& s, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  bool ok = formatHostStringV(s, format, args);
  va_end(args);
  return ok;
}

void releaseHostString(HostString& s) {
  releaseOwned(s);
  makeEmpty(s);
}
