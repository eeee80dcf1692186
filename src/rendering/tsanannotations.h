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
// Exported by the runtime, not declared by its header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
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

// The current thread's reads and writes between the two are not checked: for
// memory Qt hands over under a lock of its own, reached through Qt's inline
// code, where there is no object of ours to key a mark on.
inline void tsanIgnoreAccessesBegin()
{
#ifdef ORLISK_TSAN_ANNOTATIONS
    __tsan_ignore_thread_begin();
#endif
}

inline void tsanIgnoreAccessesEnd()
{
#ifdef ORLISK_TSAN_ANNOTATIONS
    __tsan_ignore_thread_end();
#endif
}
