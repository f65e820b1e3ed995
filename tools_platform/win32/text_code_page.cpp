/*
 * Converts between UTF-8 and the ANSI code page by way of UTF-16. Each conversion asks Windows
 * twice, first without a buffer for the length and then to fill a string of that length. Going to
 * ANSI is strict and gives nullopt for what cannot be carried over; coming from ANSI falls back to
 * the bytes as given.
 */
#include "tools_platform/text_code_page.h"

#include <windows.h>

namespace platform {

namespace {

// nullopt when the bytes are not valid in `codePage`.
std::optional<std::wstring> wideOf(const std::string& text, UINT codePage, DWORD flags) {
  // With an explicit size no closing null is counted into the result.
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  // An empty text gives length 0 as well, so callers return early for it.
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::optional<std::string> toAnsiCodePage(const std::string& utf8) {
  // For UTF-8 as the ANSI code page, Windows refuses the used-default flag asked for below, so
  // this case must leave first.
  if (utf8.empty() || GetACP() == CP_UTF8) return utf8;
  const std::optional<std::wstring> wide = wideOf(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
  if (!wide) return std::nullopt;
  const int size = static_cast<int>(wide->size());
  // No best fit: "ß" must not quietly become "s", nor an unknown character "?".
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), size,
                                         nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(length), '\0');
  // Same flags as in the measuring call, so that the length still fits.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), size, ansi.data(), length,
                      nullptr, nullptr);
  return ansi;
}

std::string fromAnsiCodePage(const std::string& text) {
  if (text.empty() || GetACP() == CP_UTF8) return text;
  const std::optional<std::wstring> wide = wideOf(text, CP_ACP, 0);
  if (!wide) return text;
  const int size = static_cast<int>(wide->size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, nullptr, 0, nullptr,
                                         nullptr);
  if (length <= 0) return text;
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace platform
