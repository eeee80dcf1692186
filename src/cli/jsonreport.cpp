#include "jsonreport.h"

#include "batch/failurereasons.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// The line for one photo, without its newline.
QByteArray line(const QString &source, qint64 position, const PhotoOutcome &outcome, bool replaced)
{
    QJsonObject object;
    object.insert(QStringLiteral("source"), source);
    object.insert(QStringLiteral("position"), position);
    object.insert(QStringLiteral("output"), outcome.outputPath.isEmpty()
                                                ? QJsonValue(QJsonValue::Null)
                                                : QJsonValue(outcome.outputPath));
    const QString status = !outcome.success  ? QStringLiteral("failed")
                           : outcome.skipped ? QStringLiteral("skipped")
                                             : QStringLiteral("written");
    object.insert(QStringLiteral("status"), status);
    object.insert(QStringLiteral("replaced"), outcome.success && replaced);
    QString error;
    if (!outcome.success)
        error = outcome.errorMessage.isEmpty() ? unexpectedFailureText() : outcome.errorMessage;
    object.insert(QStringLiteral("error"),
                  error.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(error));
    object.insert(QStringLiteral("qrTooSmall"), outcome.success && outcome.qrTooSmall);
    object.insert(QStringLiteral("markUnreadable"),
                  outcome.success && !outcome.markUnreadable.isEmpty());
    object.insert(QStringLiteral("warning"), outcome.success && !outcome.warning.isEmpty()
                                                 ? QJsonValue(outcome.warning)
                                                 : QJsonValue(QJsonValue::Null));
    // Milliseconds are all an orchestrator can use; more digits are noise.
    object.insert(QStringLiteral("seconds"), std::round(outcome.seconds * 1000) / 1000);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

bool JsonReport::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    // Unbuffered: each line goes to the file in the write that checks it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Cannot write the report %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void JsonReport::photoFinished(const QString &source, qint64 position, const PhotoOutcome &outcome,
                               bool replaced)
{
    writeLine(line(source, position, outcome, replaced));
}

void JsonReport::writeLine(const QByteArray &line)
{
    if (!m_file.isOpen())
        return;
    const QByteArray text = line + '\n';
    // A line is there whole or not at all: a full disk that takes part of it
    // has the part cut off again, so a JSON-lines reader never meets half an
    // object.
    const qint64 before = m_file.size();
    if (m_file.write(text) == text.size() && m_file.flush())
        return;
    const QString reason = m_file.errorString();
    m_file.resize(before);
    if (!m_warned) {
        m_warned = true;
        qWarning().noquote() << "The report" << m_file.fileName() << "cannot be written:" << reason;
    }
}
