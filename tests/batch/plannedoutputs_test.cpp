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
