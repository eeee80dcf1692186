#pragma once
// orlisk-batch --detect: prints the invisible mark of every photo given,
// one line each, and returns the program's exit status.

#include <QByteArray>

struct BatchCommand;

int runMarkDetection(const BatchCommand &command);

// One field of a --detect line: `bytes` as they are, unless they hold a
// control character (a tab or a line break would split the line) or begin
// with a double quote; then in double quotes, with \t, \n, \r, \\, \" and
// \xHH for the other control bytes. Every other byte, UTF-8 or not, stays
// as it is, so plain names read as the folder listing shows them, and no
// quoted field can be taken for a plain one.
QByteArray detectionField(const QByteArray &bytes);
