#pragma once
// The photos of the next batch in the order they were added, with the
// registry of the folders they came from. Selection and redrawing belong to
// the front end; the operations here return what it needs to follow them.

#include "batch/folderregistry.h"
#include "batch/image.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class ImageList {
public:
    // The extensions a folder import can add at all, whatever the user chose.
    static const QStringList &importableExtensions();
    // The extension list of the folder import with every format chosen.
    static QString allFormatsExtensionList();

    // Appends a photo unless an entry has exactly this path (case-sensitive,
    // not normalised); registers its folder. Returns true when it was added.
    bool AddImage(const QString &path);
    // Adds the local files among `urls` (files dropped on the window), in
    // order, names that are not UTF-8 with their bytes (bytepath.h). Returns
    // the number of URLs that named a local file, added or already there.
    int addImagesFromUrls(const QList<QUrl> &urls);
    // Whether a dropped file is a photo this system can read: any image format
    // the decoder recognises from the file's content, wider than the open
    // dialog's list of extensions.
    static bool acceptsDroppedFile(const QString &path);

    // Adds the files of `folder` whose extension occurs in `extensionList`
    // (for example ".jpg;.jpeg;.png;"), and with `includeSubfolders` those
    // at every depth below it. Returns the number of photos added.
    int ImportImagesFromFolder(const QString &folder, bool includeSubfolders,
                               const QString &extensionList);

    // A folder that imports with subfolders leave out, with everything
    // below it: the run's output folder inside an input folder, whose
    // outputs would otherwise come back as photos. Empty: none.
    void setExcludedFolder(const QString &folder);
    // The excluded folder was met, and left out, by an import since it was set.
    bool excludedFolderMet() const { return m_excludedFolderMet; }

    bool CheckIfImageExists(const QString &path) const;
    void CheckAllImages();
    void UncheckAllImages();
    void ToggleCheck();
    void setChecked(int row, bool checked);

    // Removes the entry at `row`; returns the row to select afterwards (the
    // row now at that index, or the new last row), or -1 when the list is
    // empty. Out-of-range rows change nothing and return -1.
    int RemoveImage(int row);
    // Empties the list; the folder registry keeps its folders.
    void RemoveAllImages();

    QString GetImagename(int row) const;
    // The text the error alert of a double-clicked row shows, empty when none.
    QString errorMessageOf(int row) const;

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Image &at(int row) const { return m_entries.at(row); }
    // For the status and error text; the path is the entry's identity and
    // stays as it was added.
    Image &operator[](int row) { return m_entries[row]; }
    const QList<Image> &entries() const { return m_entries; }

    InputOutputDictionary &registry() { return m_registry; }
    const InputOutputDictionary &registry() const { return m_registry; }

    // The folder a photo is registered under: its parent directory without a
    // trailing separator.
    static QString parentFolderOf(const QString &path);

private:
    bool acceptsForImport(const QString &fileName, const QString &extensionList) const;
    int importEntriesOf(const QString &folder, const QString &extensionList);
    int importBelow(const QString &folder, const QString &extensionList);

    QList<Image> m_entries;
    // The paths of m_entries, so that adding to a list of many thousand
    // photos stays quick.
    QSet<QString> m_paths;
    QString m_excludedFolder; // canonical
    bool m_excludedFolderMet = false;
    InputOutputDictionary m_registry;
};
