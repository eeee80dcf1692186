// The same photos and setting give the same files at any number of photos in
// flight: shards and reruns rely on it.

#include "batch/batchtestsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// File name to SHA-256 of its bytes, for every file of `folder`.
QMap<QString, QByteArray> checksums(const QString &folder)
{
    QMap<QString, QByteArray> sums;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            sums.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return sums;
}

TEST(RepeatedRun, EveryRunAtAnyJobCountWritesTheSameFiles)
{
    const QString program = orliskBatchProgram();
    if (!QFile::exists(program))
        GTEST_SKIP() << "orlisk-batch is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Photos of one size with different names share their fonts on a worker
    // thread while their texts differ; the others vary the sizes.
    const QString in = dir.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    const char *fixtures[] = {"landscape_1.jpg", "landscape_2.jpg", "landscape_3.jpg",
                              "landscape_4.jpg", "landscape_5.jpg", "landscape_7.jpg",
                              "portrait_8.jpg",  "Canon_40D.jpg",   "BlueSquare.jpg",
                              "DSCN0010.jpg",    "Nikon_D70.jpg",   "Arbitro.tiff"};
    for (const char *name : fixtures)
        ASSERT_TRUE(QFile::copy(photoFixture(name), QDir(in).filePath(QLatin1String(name))));
    const QString setting = QStringLiteral(ORLISK_SOURCE_DIR "/resources/samples/sample.ors");

    QMap<QString, QByteArray> reference;
    int run = 0;
    for (const char *jobs : {"1", "8", "3", "12"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        const QString out = dir.filePath(QStringLiteral("out%1").arg(run++));
        const ProgramRun result =
            runProgram(program, {QStringLiteral("-s"), setting, QStringLiteral("-o"), out,
                                 QStringLiteral("--metadata"), QStringLiteral("none"),
                                 QStringLiteral("--quiet"), QStringLiteral("-j"),
                                 QString::fromLatin1(jobs), in});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QMap<QString, QByteArray> sums = checksums(out);
        ASSERT_EQ(sums.size(), qsizetype(std::size(fixtures)));
        if (reference.isEmpty()) {
            reference = sums;
            continue;
        }
        for (auto it = reference.cbegin(); it != reference.cend(); ++it)
            EXPECT_EQ(sums.value(it.key()).toHex(), it.value().toHex()) << it.key().toStdString();
    }
}

} // namespace
