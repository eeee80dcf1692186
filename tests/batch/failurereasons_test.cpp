// Every photo that is not written says why: never a bare
// "Watermarking failed.".

#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs processPhoto on one small JPEG with a job that is sound apart from one change, and checks
// that it fails with words naming the cause. A table pairs each change with the text its error
// must contain, and a single loop runs the table. The cases share the source photo and the output
// folder, which must still be empty at the end.
TEST(FailureReasons, EachFailureNamesItsCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString jpeg = dir.filePath(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(photo.save(jpeg, "jpeg"));

    struct Case {
        const char *name;
        QString source;
        void (*adjust)(PhotoJob &);
        const char *cause;
    };
    const Case cases[] = {
        {"a format no encoder writes", jpeg,
         [](PhotoJob &job) { job.options.OutputFormat = QStringLiteral("xcf"); },
         "cannot be written as XCF files"},
        {"no output folder", jpeg, [](PhotoJob &job) { job.options.OutputPath.clear(); },
         "no output folder is set"},
        {"a resize to nothing", jpeg,
         [](PhotoJob &job) {
             job.options.ResizeImage = true;
             job.options.ResizeType = ResizeByPercentage;
             // One percent of 40 x 30 is 0.4 x 0.3, less than a pixel on either axis.
             job.options.ResizeWidth = 1;
             job.options.ResizeHeight = 1;
         },
         "which has no pixels"},
    };
    for (const Case &c : cases) {
        PhotoJob job;
        job.sourcePath = c.source;
        job.listCount = 1;
        job.options.OutputPath = out;
        job.options.OutputFormat = kSameAsSourceFormat;
        // Runs after the defaults are set, so that its change is not overwritten by them.
        c.adjust(job);
        const PhotoOutcome outcome = processPhoto(job);
        EXPECT_FALSE(outcome.success) << c.name;
        EXPECT_TRUE(outcome.errorMessage.contains(QLatin1String(c.cause)))
            << c.name << ": " << outcome.errorMessage.toStdString();
    }
    EXPECT_TRUE(QDir(out).isEmpty());
}

} // namespace
