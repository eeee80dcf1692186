/*
 * Fetches a small text over the network and compares it with the program's own version. start()
 * checks the address, drops an earlier read and sends the request; onFinished() turns the reply
 * into one finished() signal. Failures take the same path as Unreachable, with a reason.
 */
#include "versioncheck.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

VersionCheck::VersionCheck(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

QString VersionCheck::addressProblem(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return tr("No version information address is set.");
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return QString();
    // A host name that is not an IP address gives a null QHostAddress, so localhost is matched by
    // name.
    const QHostAddress host(address.host());
    const bool loopback =
        address.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        (!host.isNull() && host.isLoopback());
    if (scheme == QLatin1String("http") && loopback)
        return QString();
    return tr("The version information address must start with https://.");
}

VersionCheck::Outcome VersionCheck::compare(const QByteArray &document, const QString &ownVersion)
{
    // Trimming lets "2.1" with a line break equal "2.1". Versions are compared as text, not
    // ordered.
    const QString named = QString::fromLatin1(document).trimmed();
    return named == ownVersion.trimmed() ? Outcome::Latest : Outcome::NewerAvailable;
}

void VersionCheck::start(const QUrl &address, const QString &ownVersion)
{
    if (m_reply) {
        // abort() emits finished at once, so the old reply is disconnected first; otherwise
        // onFinished() would report the dropped read.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_ownVersion = ownVersion;
    const QString problem = addressProblem(address);
    if (!problem.isEmpty()) {
        // Told from the event loop, as a read would be.
        QMetaObject::invokeMethod(
            this, [this, problem] { emit finished(Outcome::Unreachable, problem); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(kTimeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxDocumentBytes && m_reply)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &VersionCheck::onFinished);
}

void VersionCheck::onFinished()
{
    QNetworkReply *reply = m_reply;
    // Clearing m_reply below makes this guard stop a second call for the same reply.
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        emit finished(Outcome::Unreachable, reply->errorString());
        return;
    }
    // Status 0 means the reply carried no HTTP status.
    if (status != 0 && status != 200) {
        emit finished(Outcome::Unreachable, tr("The server answered with status %1.").arg(status));
        return;
    }
    // One byte more than the limit is asked for: 4097 bytes prove the document too long, while
    // 4096 still pass.
    const QByteArray document = reply->read(kMaxDocumentBytes + 1);
    if (document.size() > kMaxDocumentBytes) {
        emit finished(Outcome::Unreachable, tr("The version information is too long."));
        return;
    }
    emit finished(compare(document, m_ownVersion), QString());
}
