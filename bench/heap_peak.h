#pragma once
// The peak of the process heap during a stretch of the benchmark, where the
// build can tell it (32-bit Linux without sanitizers): every malloc, calloc,
// realloc and free of the process is counted by its usable size.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Non-zero when the counts below mean something.
int benchHeapCounted(void);
// From now on every block is counted; blocks older than this are not, and
// their release lowers the count, so only differences within a window mean
// something.
void benchHeapStartCounting(void);
// Starts a window: the peak is taken from the bytes live now.
void benchHeapStartWindow(void);
// The highest number of live bytes above the window's start, so far.
size_t benchHeapPeakInWindow(void);

#ifdef __cplusplus
}
#endif
