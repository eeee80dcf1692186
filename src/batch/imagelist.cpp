/*
 * Keeps the ordered list of photos for a batch and fills it from single paths, dropped URLs or
 * whole folders. Each way in ends at AddImage, which refuses duplicates and keeps m_entries,
 * m_paths and the folder registry in step. Folder imports filter names by extension and walk
 * subfolders recursively, skipping one excluded folder. Rows are positions in m_entries, so a
 * removal shifts the rows after it.
 */
#include "batch/imagelist.h"

#include "batch/bytepath.h"
#include "batch/photoformat.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Listing flags shared by both import passes. Entries come sorted by name so
// that imports are the same on every file system. Symbolic links to folders
// are not followed: a link pointing back up would walk forever.
const QDir::Filters kFileFilters = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
// NoSymLinks is set for folders only, so links to photo files are still listed.
const QDir::Filters kFolderFilters =
    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;

// "." + the file's extension in lower case; a leading dot (".profile") is
// part of the name, not an extension.
QString dottedExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Covers no dot (-1) and a leading dot (0). "README", ".profile" and "photo." all yield ".",
    // which acceptsForImport turns away, while "A.JPG" yields ".jpg".
    if (dot <= 0)
        return QStringLiteral(".");
    return QLatin1Char('.') + fileName.mid(dot + 1).toLower();
}

// The extensions of the phone, web and camera formats, after the classic
// ones, each with its dot.
QStringList newerFormatExtensions()
{
    QStringList extensions;
    for (PhotoFormat format : {PhotoFormat::Heic, PhotoFormat::Avif, PhotoFormat::Webp,
                               PhotoFormat::Jxl, PhotoFormat::Raw}) {
        for (const QString &extension : formatExtensions(format))
            extensions.append(QLatin1Char('.') + extension);
    }
    return extensions;
}

} // namespace

const QStringList &ImageList::importableExtensions()
{
    static const QStringList extensions =
        QStringList{QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".gif"),
                    QStringLiteral(".tiff"), QStringLiteral(".tif"),  QStringLiteral(".png"),
                    QStringLiteral(".bmp")} +
        newerFormatExtensions();
    return extensions;
}

QString ImageList::allFormatsExtensionList()
{
    return QStringLiteral(".jpg;.jpeg;.png;.tiff;.tif;.gif;.bmp;") +
           newerFormatExtensions().join(QLatin1Char(';')) + QLatin1Char(';');
}

QString ImageList::parentFolderOf(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    // Stops at one character so that the root "/" survives.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// Paths are compared as given, so two spellings of one file make two entries; callers clean the
// path first where that matters. False means empty or already listed.
bool ImageList::AddImage(const QString &path)
{
    if (path.isEmpty() || CheckIfImageExists(path))
        return false;
    Image entry;
    entry.ImagePath = path;
    m_entries.append(entry);
    m_paths.insert(path);
    m_registry.registerFolder(parentFolderOf(path));
    return true;
}

// Returns how many URLs named a local path, not how many entries were added: a photo already in
// the list counts too.
int ImageList::addImagesFromUrls(const QList<QUrl> &urls)
{
    int read = 0;
    for (const QUrl &url : urls) {
        const QString path = localPathOfUrl(url);
        if (path.isEmpty())
            continue;
        AddImage(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        ++read;
    }
    return read;
}

bool ImageList::acceptsDroppedFile(const QString &path)
{
    if (!isFileAt(path))
        return false;
    const QString readable = openablePath(path);
    // Either detector is enough, and Qt is asked only when the first does not know the file. The
    // import extension list plays no part here.
    return !readable.isEmpty() && (detectPhotoFormat(readable) != PhotoFormat::Unknown ||
                                   !QImageReader::imageFormat(readable).isEmpty());
}

bool ImageList::acceptsForImport(const QString &fileName, const QString &extensionList) const
{
    const QString extension = dottedExtension(fileName);
    // The first search is plain text and would find ".jp" inside ".jpg"; the exact lookup in
    // importableExtensions() then rejects such fragments.
    return extension != QLatin1String(".") &&
           extensionList.contains(extension, Qt::CaseInsensitive) &&
           importableExtensions().contains(extension);
}

int ImageList::importEntriesOf(const QString &folder, const QString &extensionList)
{
    int added = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(kFileFilters, QDir::Name);
    for (const QString &name : names) {
        if (acceptsForImport(name, extensionList) && AddImage(folder + QLatin1Char('/') + name))
            ++added;
    }
    return added;
}

int ImageList::importBelow(const QString &folder, const QString &extensionList)
{
    int added = importEntriesOf(folder, extensionList);
    const QStringList subfolders = QDir(folder).entryList(kFolderFilters, QDir::Name);
    for (const QString &name : subfolders) {
        const QString subfolder = folder + QLatin1Char('/') + name;
        // Both sides are canonical paths, so the folder is recognised however it was reached. The
        // empty check keeps a subfolder whose canonical path cannot be resolved from matching when
        // nothing is excluded. Only subfolders are tested, never the folder the import starts
        // from.
        if (!m_excludedFolder.isEmpty() &&
            QFileInfo(subfolder).canonicalFilePath() == m_excludedFolder) {
            m_excludedFolderMet = true;
            continue;
        }
        added += importBelow(subfolder, extensionList);
    }
    return added;
}

void ImageList::setExcludedFolder(const QString &folder)
{
    // canonicalFilePath() is empty for a folder that does not exist, so excluding one that has yet
    // to be created excludes nothing. Call this again once it exists.
    m_excludedFolder = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    m_excludedFolderMet = false;
}

int ImageList::ImportImagesFromFolder(const QString &folder, bool includeSubfolders,
                                      const QString &extensionList)
{
    QString root = folder;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return 0;
    int added = importEntriesOf(root, extensionList);
    // importBelow lists the root a second time; AddImage refuses those paths, so the count stays
    // right. The first pass puts the root's own photos ahead of those in subfolders.
    if (includeSubfolders)
        added += importBelow(root, extensionList);
    return added;
}

bool ImageList::CheckIfImageExists(const QString &path) const
{
    return m_paths.contains(path);
}

void ImageList::CheckAllImages()
{
    for (Image &entry : m_entries)
        entry.ApplyWatermark = true;
}

void ImageList::UncheckAllImages()
{
    for (Image &entry : m_entries)
        entry.ApplyWatermark = false;
}

void ImageList::ToggleCheck()
{
    for (Image &entry : m_entries)
        entry.ApplyWatermark = !entry.ApplyWatermark;
}

void ImageList::setChecked(int row, bool checked)
{
    if (row >= 0 && row < size())
        m_entries[row].ApplyWatermark = checked;
}

// Returns the row that takes the removed one's place, or -1 when the list is empty or `row` is
// invalid. With three entries, removing row 0 returns 0 and removing row 2 returns 1.
int ImageList::RemoveImage(int row)
{
    if (row < 0 || row >= size())
        return -1;
    // The path has to be read before removeAt() destroys the entry. Left in m_paths, it would stop
    // the photo from being added again.
    m_paths.remove(m_entries.at(row).ImagePath);
    m_entries.removeAt(row);
    if (m_entries.isEmpty())
        return -1;
    return row < size() ? row : size() - 1;
}

// Clears both containers together, for the same reason; the registered folders and the excluded
// folder stay.
void ImageList::RemoveAllImages()
{
    m_entries.clear();
    m_paths.clear();
}

QString ImageList::GetImagename(int row) const
{
    if (row < 0 || row >= size())
        return QString();
    return m_entries.at(row).ImagePath;
}

// An empty text can mean a row out of range as well as an entry with no error recorded.
QString ImageList::errorMessageOf(int row) const
{
    if (row < 0 || row >= size())
        return QString();
    return m_entries.at(row).ErrorMessage;
}
