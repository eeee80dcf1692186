/*
 * Drives a PDF writer against fresh temporary folders and checks what it leaves on disk: page
 * order and size, file name, permissions, cleanup and error text. Most tests add plain coloured
 * pages and then end the writer by finishing, discarding or destroying it. Page sizes are read
 * back through pdfinfo, an outside tool that need not be installed.
 */
#include "batch/combinedpdfwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage page(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The explicit page range makes pdfinfo print one size line per page, up to page 9. The result is
// empty when the tool is not installed, which the caller turns into a skip.
QString pdfinfo(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.start(tool, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                         QStringLiteral("9"), path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(CombinedPdfWriter, PagesInOrderWithTheirOwnSizes)
{
    QTemporaryDir dir;
    CombinedPdfWriter writer(dir.path());
    ASSERT_TRUE(writer.addPage(page(300, 200, Qt::red)));
    ASSERT_TRUE(writer.addPage(page(120, 400, Qt::blue)));
    EXPECT_EQ(writer.pageCount(), 2);
    QString error;
    const QString path = writer.finish(&error);
    ASSERT_EQ(path, dir.filePath(QStringLiteral("WatermarkedPhotos.pdf"))) << error.toStdString();
    // Only the document remains: the temporary file became it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("WatermarkedPhotos.pdf")});
    // A document that began as a temporary file could keep owner-only permissions, so reading by
    // others is checked separately.
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOther);

    const QString info = pdfinfo(path);
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n"))))
        << info.toStdString();
    // One pixel becomes one point: the 300 x 200 image must give a page of 300 x 200 pts.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+300 x 200 pts"))));
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+120 x 400 pts"))));
}

TEST(CombinedPdfWriter, TakenNamesGetTheNextCounter)
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("WatermarkedPhotos.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // The second pass finds both the plain name and the first pass's WatermarkedPhotos1.pdf taken,
    // so it must move on to 2.
    for (const char *expected : {"WatermarkedPhotos1.pdf", "WatermarkedPhotos2.pdf"}) {
        CombinedPdfWriter writer(dir.path());
        ASSERT_TRUE(writer.addPage(page(50, 50, Qt::green)));
        EXPECT_EQ(writer.finish(), dir.filePath(QString::fromUtf8(expected)));
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
}

TEST(CombinedPdfWriter, DiscardAndDestructionLeaveNothing)
{
    // The inner scope destroys the writer while a page is still pending, so the last check covers
    // the destructor and not discard().
    QTemporaryDir dir;
    {
        CombinedPdfWriter writer(dir.path());
        ASSERT_TRUE(writer.addPage(page(50, 50, Qt::green)));
        writer.discard();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        ASSERT_TRUE(writer.addPage(page(50, 50, Qt::green))); // reusable after discard
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(CombinedPdfWriter, FailuresAreReported)
{
    // Construction on a missing folder reports nothing by itself; the failure shows in the later
    // calls.
    CombinedPdfWriter empty(QStringLiteral("/nonexistent/folder"));
    QString error;
    EXPECT_TRUE(empty.finish(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(empty.addPage(page(10, 10, Qt::red), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/folder")));
}

} // namespace
