#pragma once
// A host string's text handed over to the module's own text type.

#include "host/host_string.h"
#include "text/owned_text.h"

// Takes over the text of a string the host made, which is left empty. A text
// the string does not own is copied; throws std::bad_alloc.
OwnedText adoptText(HostString& s);
