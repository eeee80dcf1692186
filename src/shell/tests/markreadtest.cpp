// "Read Invisible Mark…" on the selected photo: the mark's text, no mark, an
// unreadable file and no selection, each told in an alert.
#include "../markreadcommand.h"
#include "alertanswerer.h"
#include "bytenamedfiles.h"
#include "rendering/invisiblemark.h"
#include "waitfor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(MarkReadCommand, TellsWhatTheSelectedPhotoCarries)
{
    ByteNamedFolder dir;
    const QImage photo(QStringLiteral(ORLISK_TEST_PHOTOS_DIR "/nokia_1280.jpg"));
    ASSERT_FALSE(photo.isNull());
    QImage marked = photo;
    ASSERT_EQ(embedInvisibleMark(marked, QStringLiteral("ID-4711")), MarkEmbedding::Marked);
    const QString markedPath = dir.filePath(QStringLiteral("marked.png"));
    ASSERT_TRUE(marked.save(markedPath));
    const QString brokenPath = dir.filePath(QStringLiteral("broken.jpg"));
    QFile broken(brokenPath);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a photo");
    broken.close();
    // Names that are not UTF-8 are read too, and shown with their bytes.
    const QString markedBytes = copyUnderBytes(markedPath, dir.bytes() + "/caf\xe9.png");
    const QString brokenBytes = copyUnderBytes(brokenPath, dir.bytes() + "/cass\xe9.jpg");
    ASSERT_FALSE(markedBytes.isEmpty() || brokenBytes.isEmpty());

    struct {
        QString path;
        QString expected;
    } cases[] = {
        {markedPath, QStringLiteral("marked.png carries the invisible mark \"ID-4711\".")},
        {QStringLiteral(ORLISK_TEST_PHOTOS_DIR "/nokia_1280.jpg"),
         QStringLiteral("No invisible mark was found in nokia_1280.jpg.")},
        {brokenPath, QStringLiteral("broken.jpg cannot be read")},
        {markedBytes, QStringLiteral("caf\\xE9.png carries the invisible mark \"ID-4711\".")},
        {brokenBytes, QStringLiteral("cass\\xE9.jpg cannot be read")},
        {QString(), QStringLiteral("Select a photo in the list first.")},
    };
    QWidget window;
    for (const auto &c : cases) {
        MarkReadCommand command(&window, [&] { return c.path; });
        QString shown;
        QObject::connect(&command, &MarkReadCommand::markShown,
                         [&](const QString &, const QString &informative) { shown = informative; });
        AlertAnswerer answerer;
        command.ReadInvisibleMark();
        // Reading runs off the UI thread; in the sanitizer build it takes
        // far longer than in a user's, so the wait is generous.
        ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }, 240000));
        EXPECT_TRUE(shown.startsWith(c.expected)) << qPrintable(shown);
        // The reason names the photo, not the link it was read through.
        EXPECT_FALSE(shown.contains(QStringLiteral("byte-names"))) << qPrintable(shown);
        EXPECT_TRUE(answerer.last().startsWith(QStringLiteral("Invisible Mark|")));
    }
}

} // namespace
