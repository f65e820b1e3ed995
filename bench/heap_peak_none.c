// Builds that cannot count the heap (Windows, sanitizers) report nothing.

#include "bench/heap_peak.h"

int benchHeapCounted(void) { return 0; }

void benchHeapStartCounting(void) {}

void benchHeapStartWindow(void) {}

size_t benchHeapPeakInWindow(void) { return 0; }
