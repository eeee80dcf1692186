// The lists and slices the command line takes from files, pipes and the
// environment: photo lists (newline or NUL separated) and shard texts.
#include "cli/pathlist.h"
#include "cli/shard.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QStringList paths = parsePathList(bytes, data[0] & 1, QStringLiteral("/fuzz/base"));
    for (const QString &path : paths)
        if (path.isEmpty())
            abort(); // empty entries are left out
    // The shard text and the environment's values come from the same bytes.
    const QList<QByteArray> parts = bytes.split('\n');
    const QString text = QString::fromUtf8(parts.value(0));
    const EnvironmentLookup environment = [&parts](const char *name) -> std::optional<QString> {
        const QByteArray key(name);
        for (int i = 1; i < parts.size(); ++i)
            if (parts.at(i).startsWith(key + '='))
                return QString::fromUtf8(parts.at(i).mid(key.size() + 1));
        return std::nullopt;
    };
    const std::optional<int> count =
        data[0] & 2 ? std::optional<int>(int(int8_t(data[0])) * 3) : std::nullopt;
    const ShardParse parse = parseShard(text, count, environment);
    if (parse.shard) {
        if (parse.shard->count < 1 || parse.shard->index < 1 ||
            parse.shard->index > parse.shard->count)
            abort();
        (void)parse.shard->contains(int(size));
    } else if (parse.error.isEmpty()) {
        abort();
    }
    return 0;
}
