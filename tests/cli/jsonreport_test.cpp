/*
 * Checks the run report, a text file with one JSON object on each line. Opening it keeps the lines
 * already there, and photoFinished appends one line for each photo from its path, position and
 * outcome. The file is read back while the report is still open, so a line has to reach the disk
 * at once and not wait for a close.
 */
#include "cli/jsonreport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(JsonReport, OneFlushedObjectPerPhotoAppendedToWhatIsThere)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/run.jsonl");
    {
        // The inner scope closes this file, and so flushes it, before the report opens the same
        // path.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("{\"from\":\"the run this one resumes\"}\n");
    }
    JsonReport report;
    QString error;
    ASSERT_TRUE(report.open(path, &error)) << error.toStdString();

    PhotoOutcome written;
    written.success = true;
    // The quotes in the name have to be escaped in the JSON and come back unchanged.
    written.outputPath = QStringLiteral("/out/a \"1\".jpg");
    written.seconds = 0.12345;
    // Copied before qrTooSmall is set on written, so of the four outcomes only the first has it;
    // the check against i == 0 relies on this order.
    PhotoOutcome skipped = written;
    skipped.skipped = true;
    written.qrTooSmall = true;
    PhotoOutcome failed;
    failed.errorMessage = QStringLiteral("Image may be damaged");
    // Neither success nor a message is set; the report must fill in a general error text.
    PhotoOutcome failedSilently;
    report.photoFinished(QStringLiteral("/in/a.jpg"), 1, written);
    report.photoFinished(QStringLiteral("/in/b.jpg"), 2, skipped);
    report.photoFinished(QStringLiteral("/in/c.jpg"), 3, failed);
    report.photoFinished(QStringLiteral("/in/d.jpg"), 4, failedSilently);

    // Read while the report is still open: every line is on disk already.
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6); // the earlier line, four photos, the final newline
    EXPECT_TRUE(lines.last().isEmpty());
    struct Expected {
        const char *source;
        const char *status;
        const char *error; // nullptr: null
        bool hasOutput;
    };
    const Expected expected[] = {
        {"/in/a.jpg", "written", nullptr, true},
        {"/in/b.jpg", "skipped", nullptr, true},
        {"/in/c.jpg", "failed", "Image may be damaged", false},
        {"/in/d.jpg", "failed",
         "Watermarking failed: an unexpected internal error stopped this photo.", false},
    };
    for (int i = 0; i < 4; ++i) {
        QJsonParseError parseError;
        // Index 0 is the line of the earlier run, so photo i is on line i + 1, which is also its
        // position.
        const QJsonObject object = QJsonDocument::fromJson(lines[i + 1], &parseError).object();
        ASSERT_EQ(parseError.error, QJsonParseError::NoError) << lines[i + 1].toStdString();
        EXPECT_EQ(object.value(QStringLiteral("source")).toString(),
                  QLatin1String(expected[i].source));
        EXPECT_EQ(object.value(QStringLiteral("position")).toInt(), i + 1);
        EXPECT_EQ(object.value(QStringLiteral("status")).toString(),
                  QLatin1String(expected[i].status));
        if (expected[i].error)
            EXPECT_EQ(object.value(QStringLiteral("error")).toString(),
                      QLatin1String(expected[i].error));
        else
            EXPECT_TRUE(object.value(QStringLiteral("error")).isNull());
        EXPECT_EQ(object.value(QStringLiteral("output")).isNull(), !expected[i].hasOutput);
        // Compared as a JSON value, so a missing key fails where toBool() would read it as false.
        EXPECT_EQ(object.value(QStringLiteral("qrTooSmall")), QJsonValue(i == 0));
        if (expected[i].hasOutput) {
            EXPECT_EQ(object.value(QStringLiteral("output")).toString(),
                      QStringLiteral("/out/a \"1\".jpg"));
            // 0.12345 seconds is written with three decimals.
            EXPECT_DOUBLE_EQ(object.value(QStringLiteral("seconds")).toDouble(), 0.123);
        }
    }
    EXPECT_FALSE(report.writeFailed());
}

// The folder does not exist, so open() must return false and explain itself through error.
TEST(JsonReport, AReportThatCannotBeOpenedIsRefused)
{
    JsonReport report;
    QString error;
    EXPECT_FALSE(report.open(QStringLiteral("/no/such/folder/run.jsonl"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot write the report"))) << error.toStdString();
}
