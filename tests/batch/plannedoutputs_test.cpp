#include "batch/plannedoutputs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PlannedOutputs, ExistingFilesAreThoseTheRunWouldWriteOver)
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    touch(QDir(out).filePath(QStringLiteral("a.jpg")));
    touch(QDir(out).filePath(QStringLiteral("c.jpg")));
    touch(QDir(out).filePath(QStringLiteral("other.png")));

    ImageList list;
    for (const char *name : {"in/a.jpg", "in/b.jpg", "in/c.jpg", "in2/a.jpg"})
        list.AddImage(work.filePath(QString::fromLatin1(name)));
    list.setChecked(2, false); // c.jpg is not written, so its file stays

    OutputOptions options;
    options.OutputPath = out;
    // Two photos named a.jpg write one file: it is counted once.
    EXPECT_EQ(existingOutputFiles(list, options, QDate(2024, 5, 1)),
              QStringList{QDir(out).filePath(QStringLiteral("a.jpg"))});

    options.OutputFormat = QStringLiteral("png");
    EXPECT_TRUE(existingOutputFiles(list, options, QDate(2024, 5, 1)).isEmpty());

    // A combined PDF takes a free name of its own.
    options.OutputFormat = QStringLiteral("pdf");
    touch(QDir(out).filePath(QStringLiteral("a.pdf")));
    options.CombineToSinglePDF = true;
    EXPECT_TRUE(existingOutputFiles(list, options, QDate(2024, 5, 1)).isEmpty());
    options.CombineToSinglePDF = false;
    EXPECT_EQ(existingOutputFiles(list, options, QDate(2024, 5, 1)).size(), 1);
}

TEST(PlannedOutputs, CombiningThatTheFormatIgnoresKeepsTheFolders)
{
    ImageList list;
    list.AddImage(QStringLiteral("/p/one/a.jpg"));
    list.AddImage(QStringLiteral("/p/two/a.jpg"));
    OutputOptions options;
    options.OutputPath = QStringLiteral("/out");
    options.OutputFormat = QStringLiteral("jpg");
    options.KeepDirectoryStructure = true;
    const PlannedOutputs kept = planOutputs(list, options, QDate(2024, 5, 1));

    // The run writes into the kept folders whatever the combine flag says
    // when the format is not PDF; the plan must name the same files.
    options.CombineToSinglePDF = true;
    const PlannedOutputs plan = planOutputs(list, options, QDate(2024, 5, 1));
    EXPECT_EQ(plan.files, kept.files);
    EXPECT_EQ(plan.files.at(0), QStringLiteral("/out/one/a.jpg"));
    EXPECT_TRUE(plan.collisions.isEmpty());
    EXPECT_EQ(plan.predecessors, (QVector<int>{-1, -1}));
}
