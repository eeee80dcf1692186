#pragma once
// Memory for full-size photo buffers. A 24 MP photo needs buffers of about
// 100 MB; glibc maps every allocation that large fresh from the kernel and
// unmaps it when freed (a worker thread's own arena is too small to hold
// one), so each photo paid again for faulting in and zeroing every page, a
// third of the batch's CPU time when photos run on all cores.

// What happens to the kept buffers when a run ends.
enum class AfterRun {
    Release,      // a program that goes on running after a batch
    KeepUntilExit // a program that exits after its batch: handing gigabytes
                  // back page by page would only delay its exit
};

// Makes freed photo buffers stay with the process for the next photo: one
// allocator arena that neither maps large blocks apart nor gives the top of
// its heap back. What is in use at once stays bounded by the run's memory
// budget; the high-water mark is kept until releaseFreedPhotoBuffers().
// Call once at program start, before any other thread exists.
void keepFreedPhotoBuffers(AfterRun afterRun = AfterRun::Release);

// Called when a run ends: gives the memory kept for reuse back to the
// system unless the program keeps it until it exits.
void releaseFreedPhotoBuffers();
