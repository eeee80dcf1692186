#pragma once
// One slice of a batch spread over several processes or machines. Every
// process reads the whole list and works only on the photos of its slice, so
// a photo keeps its place in the whole list: rename numbers, auto numbers
// and the list's last photo are those of one run over the whole list.
//
// The slices are interleaved: photo r (counting from 0) belongs to slice
// r mod N. Lists are often sorted by folder, camera or date, and so by size
// and cost; interleaving gives every slice a like share of each, so the
// slices finish together, and the photos left after a lost node are spread
// over the list rather than bunched at its end.

#include <QString>
#include <functional>
#include <optional>

struct Shard {
    int index = 1; // 1 to count
    int count = 1;

    bool contains(int row) const { return row % count == index - 1; }
};

struct ShardParse {
    std::optional<Shard> shard;
    QString error;
};

// Looks up an environment variable; no value when it is not set.
using EnvironmentLookup = std::function<std::optional<QString>(const char *name)>;
EnvironmentLookup processEnvironment();

// "K/N", or "env" for the slice a cluster's job array gives this process:
// JOB_COMPLETION_INDEX with the count from `count` or ORLISK_SHARD_COUNT, else
// SLURM_ARRAY_TASK_ID with the count from `count` or, for an array numbered 0
// to N-1, SLURM_ARRAY_TASK_COUNT. Both indexes count from 0.
ShardParse parseShard(const QString &text, std::optional<int> count,
                      const EnvironmentLookup &environment);
