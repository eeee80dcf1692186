#pragma once
// Reads the version document and says whether it names this version. The
// read runs in the background; the answer comes as a signal. Addresses must
// be HTTPS, except plain HTTP to this machine's loopback address.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class VersionCheck : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Latest, NewerAvailable, Unreachable };

    explicit VersionCheck(QObject *parent = nullptr);

    // Starts reading `address`; an earlier read still under way is dropped.
    void start(const QUrl &address, const QString &ownVersion);

    // What the document's text says against `ownVersion`. Surrounding white
    // space is not part of a version.
    static Outcome compare(const QByteArray &document, const QString &ownVersion);
    // Empty when the address may be read, otherwise why not.
    static QString addressProblem(const QUrl &address);

    static constexpr int kTimeoutMs = 10000;
    static constexpr qint64 kMaxDocumentBytes = 4096;

signals:
    // `reason` says why the document could not be read (Unreachable only).
    void finished(VersionCheck::Outcome outcome, const QString &reason);

private:
    void onFinished();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QString m_ownVersion;
};
