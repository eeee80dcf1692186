/*
 * Turns the image list and the output options into one output path for each row, then derives the
 * other results from those paths. existingOutputFiles looks them up on disk, while planOutputs
 * compares them with one another to find rows that share a file. Rows are matched by path text
 * alone, and an empty path marks a row that writes no file of its own.
 */
#include "batch/plannedoutputs.h"

#include "batch/bytepath.h"
#include "batch/outputnaming.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

QVector<QString> plannedOutputFiles(const ImageList &list, const OutputOptions &options,
                                    const QDate &today)
{
    // Starts with an empty path for each row, so an index stays a row number even where rows are
    // skipped.
    QVector<QString> files(list.size());
    if (options.combinesIntoOnePdf())
        return files;
    InputOutputDictionary mapped = list.registry();
    // As in the run: a combine flag the format ignores leaves the folders kept.
    const bool keepFolders = options.KeepDirectoryStructure;
    if (keepFolders)
        mapped.mapToOutput(options.OutputPath);
    for (int row = 0; row < list.size(); ++row) {
        const Image &entry = list.at(row);
        if (!entry.ApplyWatermark)
            continue;
        const QString folder = keepFolders
                                   ? mapped.outputFolder(ImageList::parentFolderOf(entry.ImagePath))
                                   : options.OutputPath;
        // Cleaning gives one spelling to paths such as out//a.jpg and out/a.jpg, which the text
        // comparisons below would otherwise take for two files.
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
        if (pathExists(file))
            existing.append(file);
    }
    return existing;
}

QStringList PlannedOutputs::collisionLines() const
{
    QStringList lines;
    for (const OutputCollision &collision : collisions)
        lines << collision.photos.join(QStringLiteral(", ")) + QStringLiteral(" -> ") +
                     collision.outputFile;
    return lines;
}

PlannedOutputs planOutputs(const ImageList &list, const OutputOptions &options, const QDate &today)
{
    PlannedOutputs plan;
    plan.files = plannedOutputFiles(list, options, today);
    plan.predecessors = QVector<int>(list.size(), -1);
    // Every path is empty in this case, so the loop below would add no folder.
    if (options.combinesIntoOnePdf())
        plan.folders.insert(QDir::cleanPath(options.OutputPath));
    QHash<QString, int> lastRowFor;
    QHash<QString, int> collisionFor;
    for (int row = 0; row < plan.files.size(); ++row) {
        const QString &file = plan.files.at(row);
        if (file.isEmpty())
            continue;
        plan.folders.insert(QFileInfo(file).path());
        const auto earlier = lastRowFor.constFind(file);
        if (earlier != lastRowFor.constEnd()) {
            // Points at the nearest earlier row, not the first: rows 0, 1 and 2 writing one file
            // get -1, 0 and 1, and share a single collision listing all three photos.
            plan.predecessors[row] = earlier.value();
            auto known = collisionFor.constFind(file);
            if (known == collisionFor.constEnd()) {
                known = collisionFor.insert(file, int(plan.collisions.size()));
                plan.collisions.append({file, QStringList{list.at(earlier.value()).ImagePath}});
            }
            plan.collisions[known.value()].photos << list.at(row).ImagePath;
        }
        // Set after the lookup, so a row never finds itself and the next one finds the latest.
        lastRowFor.insert(file, row);
    }
    return plan;
}
