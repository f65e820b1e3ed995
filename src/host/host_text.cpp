/*
 * Hands over an owned buffer uncopied, emptying the string so the block keeps one owner.
 */
#include "host/host_text.h"

#include <cstring>

OwnedText adoptText(HostString& s) {
  if (s.ownsText == 0 || s.text == nullptr) return OwnedText(textOf(s));
  char* const block = const_cast<char*>(s.text);
  s.text = s.emptyText;
  s.ownsText = 0;
  return OwnedText::takeOver(block, std::strlen(block));
}
