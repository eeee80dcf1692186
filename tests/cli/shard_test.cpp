/*
 * Runs parseShard over a table of slice texts, optional counts and made-up environments, then
 * checks how the resulting slices divide rows. Each environment is a map wrapped in a lookup
 * function, so a row can imitate a cluster without setting process variables. The two tests meet
 * in one numbering rule: shards count from 1 to N, while rows and the clusters' own indexes count
 * from 0.
 */
#include "cli/shard.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// The lambda captures the map by value because it is returned and must not depend on the caller's
// argument. The copy is cheap, since QMap shares its data until one side changes.
EnvironmentLookup environmentOf(const QMap<QString, QString> &variables)
{
    return [variables](const char *name) -> std::optional<QString> {
        const auto found = variables.constFind(QLatin1String(name));
        // An unset variable gives nullopt, which stays distinct from a variable set to an empty
        // string.
        if (found == variables.constEnd())
            return std::nullopt;
        return *found;
    };
}

} // namespace

TEST(Shard, SlicesAreGivenByTextOrByTheClustersVariables)
{
    struct Case {
        const char *text;
        // Stands for --shard-count; an empty optional means that the option was not given.
        std::optional<int> count;
        QMap<QString, QString> environment;
        int index; // 0: refused
        int total;
        const char *error;
    };
    const QString k8s = QStringLiteral("JOB_COMPLETION_INDEX");
    const QString taskId = QStringLiteral("SLURM_ARRAY_TASK_ID");
    const QString taskCount = QStringLiteral("SLURM_ARRAY_TASK_COUNT");
    const QString taskMin = QStringLiteral("SLURM_ARRAY_TASK_MIN");
    const QString taskMax = QStringLiteral("SLURM_ARRAY_TASK_MAX");
    // In the env rows the expected index is the cluster's index plus one: completion index 3 of 4
    // becomes shard 4, and index 4 becomes shard 5, which is refused. An explicit count takes
    // precedence over the array's size: task 5 with count 16 is shard 6 of 16, although the array
    // reports one task. Without that count the same array is refused, because its tasks do not
    // start at 0. The array 0 to 12 with four tasks has gaps, so it is refused too.
    const Case cases[] = {
        {"2/3", {}, {}, 2, 3, ""},
        {" 1 / 1 ", {}, {}, 1, 1, ""},
        {"0/3", {}, {}, 0, 0, "shards count from 1 to 3"},
        {"4/3", {}, {}, 0, 0, "shard 4 of 3 does not exist"},
        {"1/0", {}, {}, 0, 0, "from 1 to"},
        {"3", {}, {}, 0, 0, "use K/N"},
        {"-1/3", {}, {}, 0, 0, "use K/N"},
        {"1/3", 3, {}, 0, 0, "--shard-count goes with --shard env"},
        // Kubernetes counts its indexes from 0 and does not tell the count.
        {"env", 4, {{k8s, QStringLiteral("0")}}, 1, 4, ""},
        {"env", 4, {{k8s, QStringLiteral("3")}}, 4, 4, ""},
        {"env",
         {},
         {{k8s, QStringLiteral("2")}, {QStringLiteral("ORLISK_SHARD_COUNT"), QStringLiteral("5")}},
         3,
         5,
         ""},
        {"env", {}, {{k8s, QStringLiteral("2")}}, 0, 0, "--shard-count"},
        {"env", 4, {{k8s, QStringLiteral("4")}}, 0, 0, "shard 5 of 4 does not exist"},
        {"env", 4, {{k8s, QStringLiteral("one")}}, 0, 0, "JOB_COMPLETION_INDEX is \"one\""},
        // Slurm task numbers count from 0; without a count the array must be
        // the whole job, so a resubmitted task needs the count.
        {"env", {}, {{taskId, QStringLiteral("0")}, {taskCount, QStringLiteral("2")}}, 1, 2, ""},
        {"env",
         {},
         {{taskId, QStringLiteral("7")},
          {taskCount, QStringLiteral("8")},
          {taskMin, QStringLiteral("0")},
          {taskMax, QStringLiteral("7")}},
         8,
         8,
         ""},
        {"env",
         16,
         {{taskId, QStringLiteral("5")},
          {taskCount, QStringLiteral("1")},
          {taskMin, QStringLiteral("5")},
          {taskMax, QStringLiteral("5")}},
         6,
         16,
         ""},
        {"env",
         {},
         {{taskId, QStringLiteral("5")},
          {taskCount, QStringLiteral("1")},
          {taskMin, QStringLiteral("5")},
          {taskMax, QStringLiteral("5")}},
         0,
         0,
         "give --shard-count"},
        {"env",
         {},
         {{taskId, QStringLiteral("8")},
          {taskCount, QStringLiteral("8")},
          {taskMin, QStringLiteral("1")},
          {taskMax, QStringLiteral("8")}},
         0,
         0,
         "number its tasks from 0"},
        {"env",
         {},
         {{taskId, QStringLiteral("4")},
          {taskCount, QStringLiteral("4")},
          {taskMin, QStringLiteral("0")},
          {taskMax, QStringLiteral("12")}},
         0,
         0,
         "not 0 to 3"},
        {"env", 4, {{taskId, QStringLiteral("4")}}, 0, 0, "shard 5 of 4 does not exist"},
        {"env", {}, {{taskId, QStringLiteral("1")}}, 0, 0, "SLURM_ARRAY_TASK_COUNT is not set"},
        {"env", {}, {}, 0, 0, "neither JOB_COMPLETION_INDEX nor SLURM_ARRAY_TASK_ID"},
    };
    for (const Case &c : cases) {
        const ShardParse parsed =
            parseShard(QString::fromUtf8(c.text), c.count, environmentOf(c.environment));
        // Many rows share the text "env", so the variables' values are added to tell them apart in
        // a failure message.
        const std::string label =
            std::string(c.text) + " " +
            QStringList(c.environment.values()).join(QLatin1Char(',')).toStdString();
        // Zero can mark a refusal because valid shards start at 1. The error column holds just a
        // fragment of the message, so the wording around it may change.
        if (c.index == 0) {
            EXPECT_FALSE(parsed.shard) << label;
            EXPECT_TRUE(parsed.error.contains(QLatin1String(c.error)))
                << label << ": " << parsed.error.toStdString();
            continue;
        }
        ASSERT_TRUE(parsed.shard) << label << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.shard->index, c.index) << label;
        EXPECT_EQ(parsed.shard->count, c.total) << label;
    }
}

TEST(Shard, EveryRowBelongsToExactlyOneShardAndSlicesAreInterleaved)
{
    for (int count : {1, 2, 3, 7}) {
        for (int row = 0; row < 50; ++row) {
            // Counting the owners catches both a row that no shard takes, which would be lost, and
            // a row that two shards take, which would be done twice.
            int owners = 0;
            for (int index = 1; index <= count; ++index)
                owners += Shard{index, count}.contains(row) ? 1 : 0;
            EXPECT_EQ(owners, 1) << row << " of " << count;
        }
    }
    // Shard 2 of 3 takes rows 1 and 4 and leaves row 2 to another shard, so a split into
    // contiguous blocks would fail here.
    EXPECT_TRUE((Shard{2, 3}.contains(1)));
    EXPECT_TRUE((Shard{2, 3}.contains(4)));
    EXPECT_FALSE((Shard{2, 3}.contains(2)));
}
