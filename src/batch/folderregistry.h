#pragma once
// The folders the photos of the image list came from, each with the output
// folder a run that keeps the directory structure writes its photos to.
// Folders enter with an empty output folder when their first photo is added
// and are never removed; a run fills in the output folders.

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The path of `path` relative to the folder `folder`, starting with the
// folder's own name: folder /a/b and path /a/b/c/d.jpg give "b/c/d.jpg".
// None when `path` does not lie below `folder` (compared as exact strings);
// a path is never relative to itself.
std::optional<QString> GetRelativePath(const QString &folder, const QString &path);

class InputOutputDictionary {
public:
    bool contains(const QString &folder) const { return m_map.contains(folder); }
    // Enters `folder` with an empty output folder unless it is already known.
    void registerFolder(const QString &folder);
    QString outputFolder(const QString &folder) const { return m_map.value(folder); }
    void setOutputFolder(const QString &folder, const QString &output);
    QStringList folders() const { return m_map.keys(); }
    int size() const { return int(m_map.size()); }

    // When `folder` lies below a folder of `copy`, sets its output folder to
    // `outputPath` + "/" + its path relative to that folder and returns true.
    // The enclosing folder is the topmost one: keys are enumerated in sorted
    // order, where a folder always comes before the folders below it.
    bool HasParent(const QString &folder, const InputOutputDictionary &copy,
                   const QString &outputPath);

    // Gives every folder its output folder below `outputPath`: a folder below
    // no other registered folder gets `outputPath`/its own name, a nested one
    // the path from its topmost registered ancestor. Returns the output
    // folders of the top-level ones, in key order (what the run reveals).
    QStringList mapToOutput(const QString &outputPath);

    bool operator==(const InputOutputDictionary &o) const { return m_map == o.m_map; }

private:
    QMap<QString, QString> m_map;
};
