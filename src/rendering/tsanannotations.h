#pragma once
// Happens-before marks for ThreadSanitizer, for hand-offs it cannot see: Qt
// is not built with it and orders its thread pool and event queues with
// futexes of its own. In any other build they compile to nothing.

#if defined(__SANITIZE_THREAD__)
#define ORLISK_TSAN_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORLISK_TSAN_ANNOTATIONS 1
#endif
#endif

#ifdef ORLISK_TSAN_ANNOTATIONS
#include <sanitizer/tsan_interface.h>
#endif

// What this thread wrote so far is seen by a later tsanAcquire(key).
inline void tsanRelease(const void *key)
{
#ifdef ORLISK_TSAN_ANNOTATIONS
    __tsan_release(const_cast<void *>(key));
#else
    (void)key;
#endif
}

inline void tsanAcquire(const void *key)
{
#ifdef ORLISK_TSAN_ANNOTATIONS
    __tsan_acquire(const_cast<void *>(key));
#else
    (void)key;
#endif
}
