/*
 * Works out which slice of a batch this process handles, from a K/N text or from the variables of
 * a cluster's job array. Each route ends in a refusal carrying a message or in one shared range
 * check, so a returned shard has an index from 1 to its count. Variables are read through the
 * lookup the caller passes in, and zero-based task numbers gain 1 before the check.
 */
#include "shard.h"

#include <QRegularExpression>

#include <utility>

namespace {

// Bounds index and count alike. It is far below the int limit, so adding 1 to a parsed task number
// cannot overflow.
constexpr int kMaxShards = 1000000;

ShardParse refuse(const QString &error)
{
    return ShardParse{std::nullopt, error};
}

// Gives no value for text that is not a number, is negative or exceeds kMaxShards. Parsing in 64
// bits lets the range be tested before the value is narrowed to int; a number too big even for
// that clears ok.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > kMaxShards)
        return std::nullopt;
    return int(value);
}

// Takes a one-based index. Zero passes wholeNumber, so "0/4" and "1/0" are both turned away here,
// each with its own message.
ShardParse checked(int index, int count, const QString &origin)
{
    if (count < 1 || count > kMaxShards)
        return refuse(QStringLiteral("%1: the number of shards must be from 1 to %2.")
                          .arg(origin)
                          .arg(kMaxShards));
    if (index < 1 || index > count)
        return refuse(
            QStringLiteral("%1: shard %2 of %3 does not exist; shards count from 1 to %3.")
                .arg(origin)
                .arg(index)
                .arg(count));
    return ShardParse{Shard{index, count}, QString()};
}

// A variable that must hold a whole number, or the error naming it.
std::optional<int> numberVariable(const EnvironmentLookup &environment, const char *name,
                                  QString *error)
{
    const std::optional<QString> text = environment(name);
    const std::optional<int> value = text ? wholeNumber(*text) : std::nullopt;
    if (!value)
        *error = text ? QStringLiteral("--shard env: %1 is \"%2\", not a whole number.")
                            .arg(QLatin1String(name), *text)
                      : QStringLiteral("--shard env: %1 is not set.").arg(QLatin1String(name));
    return value;
}

// An explicit count wins: ORLISK_SHARD_COUNT is then not looked at, even if it is malformed.
ShardParse fromKubernetes(std::optional<int> count, const EnvironmentLookup &environment)
{
    QString error;
    const std::optional<int> index = numberVariable(environment, "JOB_COMPLETION_INDEX", &error);
    if (!index)
        return refuse(error);
    if (!count) {
        // Tested apart from numberVariable so that an unset count gets a message naming both ways
        // to supply it, while a set but malformed one is reported with its value.
        if (!environment("ORLISK_SHARD_COUNT"))
            return refuse(QStringLiteral("--shard env: JOB_COMPLETION_INDEX is set but not the "
                                         "number of shards; give --shard-count N (the Job's "
                                         "completions) or set ORLISK_SHARD_COUNT."));
        count = numberVariable(environment, "ORLISK_SHARD_COUNT", &error);
        if (!count)
            return refuse(error);
    }
    // With 4 shards, completion index 0 becomes shard 1 and 3 becomes shard 4; index 4 becomes 5
    // and is refused.
    return checked(*index + 1, *count, QStringLiteral("JOB_COMPLETION_INDEX"));
}

ShardParse fromSlurm(std::optional<int> count, const EnvironmentLookup &environment)
{
    QString error;
    const std::optional<int> id = numberVariable(environment, "SLURM_ARRAY_TASK_ID", &error);
    if (!id)
        return refuse(error);
    // A given count describes the whole job, so the array's own bounds do not matter: task 5
    // resubmitted alone with a count of 16 is still shard 6 of 16.
    if (count)
        return checked(*id + 1, *count, QStringLiteral("SLURM_ARRAY_TASK_ID"));
    // Without a count given, the array itself must be the whole job, 0 to
    // N-1: a resubmitted part of it (--array=5) or a step (--array=0-15:4)
    // would make a task number name another slice than it should.
    count = numberVariable(environment, "SLURM_ARRAY_TASK_COUNT", &error);
    if (!count)
        return refuse(error);
    // For --array=5 the task count is 1, so both bounds must be 0 and the minimum of 5 is refused.
    // A bound that is not set is skipped.
    for (const auto &[name, expected] :
         {std::pair<const char *, int>{"SLURM_ARRAY_TASK_MIN", 0},
          std::pair<const char *, int>{"SLURM_ARRAY_TASK_MAX", *count - 1}}) {
        if (!environment(name))
            continue;
        const std::optional<int> value = numberVariable(environment, name, &error);
        if (!value)
            return refuse(error);
        if (*value != expected)
            return refuse(QStringLiteral("--shard env: the job array is not 0 to %1 (%2 is %3); "
                                         "number its tasks from 0, or give --shard-count N, "
                                         "the number of shards of the whole job.")
                              .arg(*count - 1)
                              .arg(QLatin1String(name))
                              .arg(*value));
    }
    return checked(*id + 1, *count, QStringLiteral("SLURM_ARRAY_TASK_ID"));
}

} // namespace

EnvironmentLookup processEnvironment()
{
    return [](const char *name) -> std::optional<QString> {
        // Keeps unset apart from set but empty: the empty text is returned and later refused as
        // not a whole number.
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qEnvironmentVariable(name);
    };
}

ShardParse parseShard(const QString &text, std::optional<int> count,
                      const EnvironmentLookup &environment)
{
    if (text.trimmed().toLower() == QStringLiteral("env")) {
        // The order matters when both variables are set: JOB_COMPLETION_INDEX then decides.
        if (environment("JOB_COMPLETION_INDEX"))
            return fromKubernetes(count, environment);
        if (environment("SLURM_ARRAY_TASK_ID"))
            return fromSlurm(count, environment);
        return refuse(QStringLiteral("--shard env: neither JOB_COMPLETION_INDEX nor "
                                     "SLURM_ARRAY_TASK_ID is set."));
    }
    if (count)
        return refuse(QStringLiteral("--shard-count goes with --shard env; --shard K/N names the "
                                     "count itself."));
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*/\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const std::optional<int> index =
        match.hasMatch() ? wholeNumber(match.captured(1)) : std::nullopt;
    const std::optional<int> total =
        match.hasMatch() ? wholeNumber(match.captured(2)) : std::nullopt;
    // Also reached when the pattern matches but a number is above kMaxShards.
    if (!index || !total)
        return refuse(QStringLiteral("Bad --shard \"%1\"; use K/N (the K-th of N shards, from "
                                     "1/N to N/N) or env.")
                          .arg(text));
    return checked(*index, *total, QStringLiteral("--shard %1").arg(text.trimmed()));
}
