// Inputs the fuzzers found, each once a fault: every one must be refused with
// a reason or decoded, never crash or leak (the sanitizer build runs this).
#include "batch/photodecoder.h"
#include "macros/photometadatareader.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(FuzzFindings, EveryFoundInputIsReadOrRefusedWithAReason)
{
    const QDir folder(QStringLiteral(ORLISK_FIXTURES_DIR "/fuzz"));
    const QStringList inputs = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString &name : inputs) {
        SCOPED_TRACE(qPrintable(name));
        const QString path = folder.filePath(name);
        for (int reduction : {1, 4}) {
            const DecodedPhoto photo = decodePhoto(path, reduction);
            EXPECT_NE(photo.image.isNull(), photo.error.isEmpty());
        }
        (void)ReadPhotoProperties(path);
    }
}
