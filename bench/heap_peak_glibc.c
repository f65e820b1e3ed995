// Replaces the process's malloc family with glibc's own entry points plus a
// count of live bytes, so that the peak includes every transient block (a
// vector's old and new storage while it grows, for one).

#include <errno.h>
#include <malloc.h>

#include "bench/heap_peak.h"

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

// Off until the program asks: counting costs instructions that a count of
// the export's own instructions must not include.
static int counting;
// Signed: a block from before the counting started may be released later.
static long long live;
static long long windowStart;
static long long peak;

static void* counted(void* block) {
  if (counting && block != NULL) {
    live += (long long)malloc_usable_size(block);
    if (live > peak) peak = live;
  }
  return block;
}

static void uncount(void* block) {
  if (counting && block != NULL) live -= (long long)malloc_usable_size(block);
}

void* malloc(size_t size) { return counted(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* block, size_t size) {
  const long long before = counting && block != NULL ? (long long)malloc_usable_size(block) : 0;
  void* moved = __libc_realloc(block, size);
  if (moved == NULL && size > 0) return NULL;
  live -= before;
  return counted(moved);
}

void free(void* block) {
  uncount(block);
  __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
  return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, size_t alignment, size_t size) {
  void* block = memalign(alignment, size);
  if (block == NULL) return ENOMEM;
  *result = block;
  return 0;
}

int benchHeapCounted(void) { return 1; }

void benchHeapStartCounting(void) { counting = 1; }

void benchHeapStartWindow(void) {
  windowStart = live;
  peak = live;
}

size_t benchHeapPeakInWindow(void) { return (size_t)(peak - windowStart); }
