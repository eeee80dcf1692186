/*
 * Turns the finished run's RunSummary into one line of JSON for the report file, and makes the id
 * that tells runs apart. The counts and the outcome come from the RunReport inside the summary,
 * the rest from the summary itself.
 */
#include "cli/reportsummary.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>

QString newRunId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray runSummaryLine(const RunSummary &summary)
{
    const RunReport &report = summary.report;
    // QJsonObject keeps its keys sorted, so the line lists them alphabetically, whatever the order
    // of the inserts.
    QJsonObject object;
    object.insert(QStringLiteral("record"), QStringLiteral("run"));
    object.insert(QStringLiteral("run"), summary.runId);
    object.insert(QStringLiteral("host"), summary.host);
    // The key is present in every line: a run without shards writes null rather than leaving it
    // out.
    object.insert(
        QStringLiteral("shard"),
        summary.shardCount > 0
            ? QJsonValue(QStringLiteral("%1/%2").arg(summary.shardIndex).arg(summary.shardCount))
            : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("started"), summary.started.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("ended"), summary.ended.toUTC().toString(Qt::ISODateWithMs));
    const double seconds = double(summary.started.msecsTo(summary.ended)) / 1000.0;
    // Keeps whole milliseconds: 1234 ms is written as 1.234.
    object.insert(QStringLiteral("seconds"), std::round(seconds * 1000) / 1000);
    object.insert(QStringLiteral("written"), report.written);
    object.insert(QStringLiteral("skipped"), report.skipped);
    object.insert(QStringLiteral("failed"), report.failed);
    object.insert(QStringLiteral("metadataFailed"), report.metadataFailed);
    object.insert(QStringLiteral("leftOut"), summary.leftOut);
    object.insert(QStringLiteral("replaced"), summary.replaced);
    // Any outcome other than Completed or Stopped is written as "interrupted".
    const char *outcome = report.outcome == RunReport::Outcome::Completed ? "completed"
                          : report.outcome == RunReport::Outcome::Stopped ? "stopped"
                                                                          : "interrupted";
    object.insert(QStringLiteral("outcome"), QString::fromLatin1(outcome));
    object.insert(QStringLiteral("exitStatus"), summary.exitStatus);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
