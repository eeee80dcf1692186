#pragma once
// The cores of the machine shared by the threads working on photos. Every
// photo worker counts itself busy while it works; a photo whose work can be
// split takes a second thread only while a core is left over, so photos
// split when few are left to run and never crowd the machine when many are.

class CoreShare {
public:
    // Counts the current thread busy for its lifetime.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
    };

    // Takes a core nobody counts on; true when taken, to be given back with
    // giveBack() once its thread ends.
    static bool takeSpare();
    static void giveBack();
};
