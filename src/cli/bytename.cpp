/*
 * Matches raw arguments to parsed inputs by their lossy decoding, moving forward through both
 * lists.
 */
#include "cli/bytename.h"

#include "batch/bytepath.h"

QList<QByteArray> restoreUndecodableInputs(const QList<QByteArray> &arguments, QStringList &inputs)
{
    QList<QByteArray> others;
    qsizetype from = 0;
    for (const QByteArray &raw : arguments) {
        const QString path = pathFromBytes(raw);
        if (!holdsRawBytes(path))
            continue;
        const qsizetype at = inputs.indexOf(QString::fromLocal8Bit(raw), from);
        if (at < 0) {
            others.append(raw);
            continue;
        }
        inputs[at] = path;
        // Searching on from here gives a second argument with the same look-alike its own place.
        from = at + 1;
    }
    return others;
}
