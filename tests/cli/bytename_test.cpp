/*
 * Checks that names damaged by decoding are restored in place from the raw arguments, including a
 * photo given twice, while a plain name stays as it was.
 */
#include "cli/bytename.h"

#include "batch/bytepath.h"

#include <gtest/gtest.h>

TEST(ByteName, PutsBackTheBytesOfTheRawArguments)
{
    const QByteArray photo = "/in/caf\xe9.jpg";
    const QByteArray folder = "/in/\xe9t\xe9";
    QStringList inputs;
    for (const QByteArray &raw : {photo, QByteArray("/in/plain.jpg"), folder, photo})
        inputs << QString::fromLocal8Bit(raw);
    // The output folder is no input: it is handed back.
    const QByteArray output = "/out/\xe9t\xe9";
    // "-o" is no input either, but it decodes cleanly and so is not handed back.
    const QList<QByteArray> others = restoreUndecodableInputs(
        {QByteArray("-o"), output, photo, QByteArray("/in/plain.jpg"), folder, photo}, inputs);
    EXPECT_EQ(others, QList<QByteArray>{output});
    EXPECT_EQ(inputs, QStringList({pathFromBytes(photo), QStringLiteral("/in/plain.jpg"),
                                   pathFromBytes(folder), pathFromBytes(photo)}));
}
