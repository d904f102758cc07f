#include "startup/memory_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace voran {

namespace {

constexpr int kLargestHeapBlock = 32 << 20;  // the most glibc takes from the heap
constexpr int kFreeTopKept = 128 << 20;

}  // namespace

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Either setting also stops glibc from moving its own thresholds.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kFreeTopKept);
#endif
}

}  // namespace voran
