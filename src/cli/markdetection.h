#pragma once
// orlisk-batch --detect: prints the invisible mark of every photo given,
// one line each, and returns the program's exit status.

struct BatchCommand;

int runMarkDetection(const BatchCommand &command);
