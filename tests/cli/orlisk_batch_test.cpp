// Runs the orlisk-batch program itself, as a user would.
#include "document/copyrightfile.h"
#include "document/outputsettingsfile.h"
#include "document/settingslibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(ORLISK_FIXTURES_DIR "/photos/") + QLatin1String(name);
}

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class OrliskBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../src/cli/orlisk-batch");
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "orlisk-batch is not built";
        ASSERT_TRUE(dir.isValid());
        out = dir.path() + QStringLiteral("/out");
        broken = dir.path() + QStringLiteral("/broken.jpg");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a photo at all");
    }

    ProgramRun run(const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        ProgramRun result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString program;
    QTemporaryDir dir;
    QString out;
    QString broken;
};

} // namespace

TEST_F(OrliskBatch, BadUsageAndUnreadableFilesExitWithTwo)
{
    const QString badSetting = writeFile(QStringLiteral("bad.ors"), "<WatermarkList><unclosed");
    const QString badOptions =
        writeFile(QStringLiteral("OutputSettings.xml"), "<OutputSettings><Rename>");
    const QString emptyFolder = dir.path() + QStringLiteral("/empty");
    QDir().mkpath(emptyFolder);
    const QString photo = fixture("Nikon_D70.jpg");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{}, QStringLiteral("No output folder")},
        {{QStringLiteral("-o"), out, QStringLiteral("/no/such.jpg")},
         QStringLiteral("No such photo or folder: /no/such.jpg")},
        {{QStringLiteral("-s"), badSetting, QStringLiteral("-o"), out, photo},
         QStringLiteral("cannot be read")},
        {{QStringLiteral("-s"), QStringLiteral("Nobody's setting"), QStringLiteral("-o"), out,
          photo},
         QStringLiteral("no readable watermark setting named \"Nobody's setting\"")},
        {{QStringLiteral("--output-settings"), badOptions, QStringLiteral("-o"), out, photo},
         QStringLiteral("output settings file")},
        {{QStringLiteral("--copyright"), dir.path() + QStringLiteral("/none.xml"),
          QStringLiteral("-o"), out, photo},
         QStringLiteral("copyright file")},
        {{QStringLiteral("-o"), out, emptyFolder}, QStringLiteral("No photos found")},
        {{QStringLiteral("-o"), photo, photo}, QStringLiteral("Output path not accessible")},
        {{QStringLiteral("-o"), out, QStringLiteral("-f"), QStringLiteral("raw"), photo},
         QStringLiteral("Unknown format")},
    };
    for (const Case &c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Nikon_D70.jpg")));
}

TEST_F(OrliskBatch, FailedPhotosAreListedAndTheExitStatusIsOne)
{
    const ProgramRun result =
        run({QStringLiteral("-o"), out, QStringLiteral("-f"), QStringLiteral("png"),
             fixture("Nikon_D70.jpg"), broken, fixture("landscape_1.jpg"),
             QStringLiteral(ORLISK_FIXTURES_DIR "/batch/huge-header.png")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("failed: ") + broken + QStringLiteral(": ")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("huge-header.png: ")))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("2 written, 2 failed")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Output folder: ") + out));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/Nikon_D70.png")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/landscape_1.png")));
}

TEST_F(OrliskBatch, NamedSettingAndOutputSettingsFileWithOverridingFlags)
{
    WatermarkDocument document;
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("<<IMGNAME>>");
    document.watermarks.append(text);
    QString error;
    ASSERT_TRUE(SettingsLibrary::user().save(QStringLiteral("Cli Test"), document, &error))
        << error.toStdString();
    SettingsLibrary::user().remove(QStringLiteral("Last Watermark"));

    OutputSettings settings;
    settings.OutputFormat = QStringLiteral("png");
    settings.Rename = true;
    settings.RenameFormat = QStringLiteral("x-[##]");
    const QString settingsFile = dir.path() + QStringLiteral("/options.xml");
    ASSERT_TRUE(saveOutputSettingsFile(settingsFile, settings));

    const QString photos = dir.path() + QStringLiteral("/in");
    QDir().mkpath(photos + QStringLiteral("/deeper"));
    QFile::copy(fixture("Nikon_D70.jpg"), photos + QStringLiteral("/a.jpg"));
    QFile::copy(fixture("landscape_1.jpg"), photos + QStringLiteral("/deeper/b.JPG"));
    const ProgramRun result =
        run({QStringLiteral("-s"), QStringLiteral("Cli Test"), QStringLiteral("--output-settings"),
             settingsFile, QStringLiteral("-o"), out, QStringLiteral("--format"),
             QStringLiteral("jpg"), QStringLiteral("-r"), photos});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{QStringLiteral("x-01.jpg"), QStringLiteral("x-02.jpg")}));
    EXPECT_TRUE(SettingsLibrary::user().exists(QStringLiteral("Last Watermark")));
}

TEST_F(OrliskBatch, CopyrightFileArrivesByteForByte)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    CopyRightMetaData record;
    record.CopyrightText = QStringLiteral("-Jane  \"JD\" Doe, 2026");
    record.Creator = QStringLiteral("Jane Doe");
    const QString file = dir.path() + QStringLiteral("/Copyright.xml");
    ASSERT_TRUE(saveCopyrightFile(file, record)); // saved disabled: the flag enables it
    const ProgramRun result =
        run({QStringLiteral("--copyright"), file, QStringLiteral("--metadata"),
             QStringLiteral("copyright"), QStringLiteral("-o"), out, fixture("Nikon_D70.jpg")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess read;
    read.start(exiftool,
               {QStringLiteral("-s3"), QStringLiteral("-Copyright"), QStringLiteral("-Artist"),
                QStringLiteral("-Make"), out + QStringLiteral("/Nikon_D70.jpg")});
    ASSERT_TRUE(read.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()),
              QStringLiteral("-Jane  \"JD\" Doe, 2026\nJane Doe\n"));
}

TEST_F(OrliskBatch, InterruptFinishesThePhotosInFlightAndRemovesTheHalfBuiltPdf)
{
    const QString photos = dir.path() + QStringLiteral("/many");
    QDir().mkpath(photos);
    const QString big =
        QStringLiteral(ORLISK_SOURCE_DIR "/resources/samples/photos/canon_hdr_NO.jpg");
    for (int i = 0; i < 300; ++i)
        QFile::link(big, photos + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    QProcess process;
    process.start(program, {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("-f"),
                            QStringLiteral("pdf"), QStringLiteral("--combine-pdf"),
                            QStringLiteral("-o"), out, photos});
    ASSERT_TRUE(process.waitForStarted());
    process.setReadChannel(QProcess::StandardError);
    // Plain progress lines come one per photo when standard error is no terminal.
    QByteArray err;
    while (!err.contains("[1/300]") && process.state() == QProcess::Running) {
        process.waitForReadyRead(10000);
        err += process.readAllStandardError();
    }
    process.terminate(); // SIGTERM, handled like Ctrl-C
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardOutput())
                    .contains(QStringLiteral("Interrupted")));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(OrliskBatch, KeptFoldersAndAnOutputFolderNamedOnlyInTheSettingsFile)
{
    const QString in = dir.path() + QStringLiteral("/in/a");
    QDir().mkpath(in + QStringLiteral("/b"));
    QFile::copy(fixture("Nikon_D70.jpg"), in + QStringLiteral("/x.jpg"));
    QFile::copy(fixture("landscape_1.jpg"), in + QStringLiteral("/b/y.jpg"));
    OutputSettings settings;
    settings.SavePath = out; // no folder reference, as a hand-written file has
    settings.MaintainDirectoryStructure = true;
    const QString settingsFile = dir.path() + QStringLiteral("/options.xml");
    ASSERT_TRUE(saveOutputSettingsFile(settingsFile, settings));

    const ProgramRun result =
        run({QStringLiteral("--output-settings"), settingsFile, QStringLiteral("-r"), in});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a/x.jpg")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a/b/y.jpg")));
}
