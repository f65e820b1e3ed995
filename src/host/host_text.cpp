#include "host/host_text.h"

#include "text/word_at_a_time.h"

OwnedText adoptText(HostString& s) {
  if (s.ownsText == 0 || s.text == nullptr) return OwnedText(textOf(s));
  char* const block = const_cast<char*>(s.text);
  s.text = s.emptyText;
  s.ownsText = 0;
  return OwnedText::takeOver(block, textLength(block));
}
