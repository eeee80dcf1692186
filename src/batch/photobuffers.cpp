/*
 * Sets glibc's malloc to hold on to freed memory, and trims it at the end of a run when the stored
 * choice asks for that.
 */
#include "batch/photobuffers.h"

#include <atomic>
#include <climits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
std::atomic<bool> releaseAfterRun{true};
} // namespace

void keepFreedPhotoBuffers(AfterRun afterRun)
{
    releaseAfterRun = afterRun == AfterRun::Release;
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

void releaseFreedPhotoBuffers()
{
    if (!releaseAfterRun)
        return;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
