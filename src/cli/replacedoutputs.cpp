/*
 * Tells a new output from one that replaced a file, comparing cleaned paths so that different
 * spellings of one path match.
 */
#include "cli/replacedoutputs.h"

#include <QDir>

ReplacedOutputs::ReplacedOutputs(const QStringList &before)
{
    for (const QString &file : before)
        m_before.insert(QDir::cleanPath(file));
}

bool ReplacedOutputs::wrote(const QString &file)
{
    const QString path = QDir::cleanPath(file);
    if (m_written.contains(path)) {
        ++m_inRun;
        return true;
    }
    m_written.insert(path);
    // Taking the path out of m_before counts it there once; later writes to it count in m_inRun.
    if (m_before.remove(path)) {
        ++m_fromBefore;
        return true;
    }
    return false;
}
