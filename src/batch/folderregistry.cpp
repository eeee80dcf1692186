/*
 * Maps each source folder to an output folder by walking up paths as plain strings, without
 * touching the disk. mapToOutput() asks HasParent() whether another registered folder encloses
 * each one, and treats those without as top-level.
 */
#include "batch/folderregistry.h"

namespace {

// The folder part of `path` (everything before the last "/"), "/" for a
// top-level entry, or none when the path has no folder part at all.
std::optional<QString> parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joinOutput(const QString &outputPath, const QString &relative)
{
    QString base = outputPath;
    // Trailing slashes go, so "/out//" becomes "/out", but a lone "/" is kept as the root.
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base == QLatin1String("/"))
        return base + relative;
    return base + QLatin1Char('/') + relative;
}

} // namespace

std::optional<QString> GetRelativePath(const QString &folder, const QString &path)
{
    QString relative = lastComponent(path);
    std::optional<QString> dir = parentOf(path);
    // For folder /a/b and path /a/b/c/d.jpg, `relative` grows from "d.jpg" to "c/d.jpg" to
    // "b/c/d.jpg", where the folder matches. The walk stops at "/", so the root never counts as an
    // enclosing folder.
    while (dir && *dir != QLatin1String("/") && !dir->isEmpty()) {
        relative = lastComponent(*dir) + QLatin1Char('/') + relative;
        if (*dir == folder)
            return relative;
        dir = parentOf(*dir);
    }
    return std::nullopt;
}

void InputOutputDictionary::registerFolder(const QString &folder)
{
    // The check keeps an output folder that an earlier run filled in.
    if (!m_map.contains(folder))
        m_map.insert(folder, QString());
}

void InputOutputDictionary::setOutputFolder(const QString &folder, const QString &output)
{
    m_map.insert(folder, output);
}

bool InputOutputDictionary::HasParent(const QString &folder, const InputOutputDictionary &copy,
                                      const QString &outputPath)
{
    for (auto it = copy.m_map.constBegin(); it != copy.m_map.constEnd(); ++it) {
        const std::optional<QString> relative = GetRelativePath(it.key(), folder);
        if (relative) {
            m_map.insert(folder, joinOutput(outputPath, *relative));
            return true;
        }
    }
    return false;
}

QStringList InputOutputDictionary::mapToOutput(const QString &outputPath)
{
    // HasParent() iterates this snapshot while it inserts into m_map. With output /out, /p/a gets
    // /out/a and /p/a/b gets /out/a/b.
    const InputOutputDictionary copy = *this;
    QStringList topLevel;
    for (const QString &folder : copy.folders()) {
        if (HasParent(folder, copy, outputPath))
            continue;
        const QString output = joinOutput(outputPath, lastComponent(folder));
        m_map.insert(folder, output);
        topLevel.append(output);
    }
    return topLevel;
}
