#pragma once
// The running-number macro "<<AUTO:##5+10>>": "#" and digits give the width
// and the start, the digits after "+" the step.

#include <QString>
#include <cstdint>

struct AutoNumberToken {
    int64_t start = 0;
    int64_t step = 1;
    qsizetype width = 0;

    // Reads a token as located by the auto-number pattern.
    static AutoNumberToken Parse(const QString &token);

    // The number given to the photo in `row` (counted from 0 over the whole list).
    int64_t NumberForRow(int64_t row) const;

    // That number in decimal, zero-padded to the width.
    QString TextForRow(int64_t row) const;
};
