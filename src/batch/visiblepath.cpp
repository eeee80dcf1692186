/*
 * Makes a path printable in two steps: the loop escapes control characters one by one, so U+001B
 * becomes \x1b, and withRawBytesShown() then treats the bytes that are not UTF-8.
 */
#include "batch/visiblepath.h"

#include "batch/bytepath.h"

QString visiblePath(const QString &path)
{
    QString shown;
    shown.reserve(path.size());
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            shown += QLatin1String("\\r");
        else if (u == u'\n')
            shown += QLatin1String("\\n");
        else if (u == u'\t')
            shown += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return withRawBytesShown(shown);
}
