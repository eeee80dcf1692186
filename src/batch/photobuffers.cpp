#include "batch/photobuffers.h"

#include <climits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void keepFreedPhotoBuffers()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

void releaseFreedPhotoBuffers()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
