/*
 * Fills a host string through the host string helpers; the constructors from text or string,
 * append and format pass the result to requireHeap, so none goes on without its buffer.
 */
#include "text/owned_string.h"

#include "text/heap_allocator.h"

OwnedString::OwnedString(const char* text) { requireHeap(constructHostString(string_, text)); }

OwnedString::OwnedString(const HostString& source) {
  requireHeap(copyHostString(string_, source));
}

OwnedString::OwnedString(OwnedString&& other) noexcept {
  constructHostString(string_, nullptr);
  string_.text = other.string_.text;
  string_.ownsText = other.string_.ownsText;
  string_.changed = other.string_.changed;
  // Back on its own empty text and owning nothing, the source leaves the buffer to this string.
  other.string_.text = other.string_.emptyText;
  other.string_.ownsText = 0;
}

void OwnedString::append(const HostString& other) {
  requireHeap(appendHostString(string_, other));
}

const char* OwnedString::format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  bool ok = formatHostStringV(string_, format, args);
  va_end(args);
  // Checked after va_end, which a throw would skip.
  requireHeap(ok);
  return text();
}
