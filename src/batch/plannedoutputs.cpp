#include "batch/plannedoutputs.h"

#include "batch/outputnaming.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

QVector<QString> plannedOutputFiles(const ImageList &list, const OutputOptions &options,
                                    const QDate &today)
{
    QVector<QString> files(list.size());
    const bool combined =
        options.CombineToSinglePDF &&
        options.OutputFormat.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    if (combined)
        return files;
    InputOutputDictionary mapped = list.registry();
    const bool keepFolders = options.KeepDirectoryStructure && !options.CombineToSinglePDF;
    if (keepFolders)
        mapped.mapToOutput(options.OutputPath);
    for (int row = 0; row < list.size(); ++row) {
        const Image &entry = list.at(row);
        if (!entry.ApplyWatermark)
            continue;
        const QString folder = keepFolders
                                   ? mapped.outputFolder(ImageList::parentFolderOf(entry.ImagePath))
                                   : options.OutputPath;
        files[row] = QDir::cleanPath(folder + QLatin1Char('/') +
                                     outputBaseName(options, entry.ImagePath, row, today) +
                                     outputExtension(options, entry.ImagePath));
    }
    return files;
}

QStringList existingOutputFiles(const ImageList &list, const OutputOptions &options,
                                const QDate &today)
{
    QStringList existing;
    QSet<QString> seen;
    for (const QString &file : plannedOutputFiles(list, options, today)) {
        if (file.isEmpty() || seen.contains(file))
            continue;
        seen.insert(file);
        if (QFileInfo::exists(file))
            existing.append(file);
    }
    return existing;
}
