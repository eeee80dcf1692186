#pragma once
// Compares bytes a writer produced with a file kept in tests/fixtures/settings,
// so that a change to a writer cannot alter what existing files look like
// unnoticed. After a deliberate change to a format, run the tests once with
// ORLISK_REWRITE_GOLDEN_FILES=1 to store the new bytes, and review the diff.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void expectGoldenFile(const QByteArray &written, const char *name)
{
    const QString path = QStringLiteral(ORLISK_FIXTURES_DIR "/settings/") + QLatin1String(name);
    QFile file(path);
    if (qEnvironmentVariableIsSet("ORLISK_REWRITE_GOLDEN_FILES")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        ASSERT_EQ(file.write(written), written.size()) << name;
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray stored = file.readAll();
    // The first differing byte says more than two long lines of XML.
    qsizetype at = 0;
    while (at < stored.size() && at < written.size() && stored[at] == written[at])
        ++at;
    EXPECT_EQ(written, stored) << name << " differs from byte " << at << ": written \""
                               << written.mid(at, 60).toStdString() << "\", stored \""
                               << stored.mid(at, 60).toStdString() << "\"";
}
