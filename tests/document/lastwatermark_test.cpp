/*
 * Saves a document with one text as the last watermark, loads it back through the user library,
 * then puts a folder in the file's place to make the save fail. A message handler collects the
 * warnings of both saves, which shows that success logs nothing and failure logs one line.
 */
#include "document/lastwatermark.h"

#include "document/settingslibrary.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_warnings;

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

WatermarkDocument oneText(const QString &text)
{
    Watermark watermark = Watermark::newTextWatermark();
    watermark.Text = text;
    WatermarkDocument document;
    document.watermarks = {watermark};
    return document;
}

} // namespace

TEST(LastWatermark, IsSavedInTheUserLibraryAndAFailureIsLoggedWithItsReason)
{
    const SettingsLibrary library = SettingsLibrary::user();
    const QString file = library.filePath(SettingsLibrary::lastWatermarkName());
    // Clears what an earlier run may have left under this name, be it a file or an empty folder.
    library.remove(SettingsLibrary::lastWatermarkName());
    QDir().rmdir(file);

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    EXPECT_TRUE(saveLastWatermark(oneText(QStringLiteral("first"))));
    const auto saved = library.load(QStringLiteral("Last Watermark"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->watermarks.first().Text, QStringLiteral("first"));
    EXPECT_TRUE(g_warnings.isEmpty());

    // A folder where the file should go: the save fails, the run is told
    // nothing more than the log line, and the folder is left as it was.
    ASSERT_TRUE(library.remove(QStringLiteral("Last Watermark")));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_FALSE(saveLastWatermark(oneText(QStringLiteral("second"))));
    // Put back before the size assert, which may leave the test early.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().startsWith(QStringLiteral("\"Last Watermark\" was not saved: ")))
        << g_warnings.first().toStdString();
    // Longer than the fixed opening, so some reason must follow it.
    EXPECT_GT(g_warnings.first().size(),
              QStringLiteral("\"Last Watermark\" was not saved: ").size());
    EXPECT_TRUE(QFileInfo(file).isDir());
    QDir().rmdir(file);
}
