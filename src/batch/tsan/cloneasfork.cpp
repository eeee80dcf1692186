// Linked into the programs of a ThreadSanitizer build only.
//
// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): until it
// execs, the child runs in the parent's memory, the starting thread's
// sanitizer state included. The sanitizer's clone interceptor treats every
// clone as a fork: it prepares the calling thread, then undoes that in the
// child and again in the parent. With shared memory both undo the same
// state, and from then on the starting thread's mutexes, condition
// variables and joins are ignored while its reads and writes are still
// checked: its later hand-offs are reported as races (the row ring of a
// streamed JPEG after a test ran a helper program) and real ones may be
// missed.
//
// Defined in the program, this clone comes before the interceptor for Qt's
// calls and passes such a child on as an ordinary fork, with a copy of
// memory of its own. The child only sets up its descriptors and execs,
// which a fork serves as well, at the cost of copying the page tables.

#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

extern "C" int clone(int (*child)(void *), void *stack, int flags, void *argument, ...)
{
    va_list rest;
    va_start(rest, argument);
    auto *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    auto *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    // The sanitizer's interceptor, next after the program.
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    constexpr int kBorrowedMemory = CLONE_VM | CLONE_VFORK;
    if ((flags & kBorrowedMemory) == kBorrowedMemory && !(flags & CLONE_THREAD))
        flags &= ~kBorrowedMemory;
    return next(child, stack, flags, argument, parentTid, tls, childTid);
}
