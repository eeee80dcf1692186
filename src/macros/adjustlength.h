#pragma once
// Zero padding of numbers in macro values and output names.

#include <QString>

// Prefixes "0" until `digits` has at least `width` characters; a longer text
// comes back unchanged.
QString AdjustLength(const QString &digits, qsizetype width);
