#pragma once
// A HostString that the module constructs and owns for the span of one
// operation. Every operation that cannot get its buffer throws std::bad_alloc,
// so a text is never silently lost; the buffer is released on every path.

#include <cstdarg>

#include "host/host_string.h"

class OwnedString {
 public:
  OwnedString() : OwnedString(nullptr) {}
  explicit OwnedString(const char* text);
  // A copy of any string, the host's included; `changed` is the source's.
  explicit OwnedString(const HostString& source);
  OwnedString(OwnedString&& other) noexcept;
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;
  OwnedString& operator=(OwnedString&&) = delete;
  ~OwnedString() { releaseHostString(string_); }

  void append(const HostString& other);
  // Keeps at most 500 characters. Yields the text, ready to hand on.
  const char* format(const char* format, ...) PRINTF_FORMAT(2, 3);

  const char* text() const { return textOf(string_); }
  const HostString& raw() const { return string_; }

 private:
  HostString string_;
};
