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
  OwnedString(const OwnedString& other);
  OwnedString(OwnedString&& other) noexcept;
  OwnedString& operator=(const OwnedString&) = delete;
  OwnedString& operator=(OwnedString&& other) noexcept;
  ~OwnedString() { releaseHostString(string_); }

  void assign(const char* text);
  void append(const HostString& other);
  // Keeps at most 500 characters. Yields the text, ready to hand on.
  const char* format(const char* format, ...) PRINTF_FORMAT(2, 3);

  const char* text() const { return textOf(string_); }
  const HostString& raw() const { return string_; }

 private:
  void takeFrom(OwnedString& other) noexcept;

  HostString string_;
};
