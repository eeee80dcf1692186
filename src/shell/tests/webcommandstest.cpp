/*
 * Tests the menu commands that depend on configurable web addresses, and the check for a newer
 * version. Addresses are kept in the application's persistent settings, so each test that uses
 * them clears them at both ends and writes those it needs through setAddress. TinyHttpServer plays
 * the version server on the loopback address. The check answers asynchronously: the tests start
 * it, wait for checkAnswered and then compare the alert that was shown.
 */
#include "webcommands.h"
#include "versioncheck.h"
#include "weblinks.h"

#include "alertanswerer.h"
#include "waitfor.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Serves one fixed HTTP answer to every request, on the loopback address.
class TinyHttpServer : public QTcpServer {
public:
    // The body is fixed when the server is made. It starts listening at once, so url() can be used
    // straight after construction.
    explicit TinyHttpServer(QByteArray body) : m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // What was asked is read and dropped, since the answer is the same for every
                    // path.
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    // Closes only after the pending bytes have been written, so the answer is not
                    // cut off. The socket deletes itself once it is disconnected.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one and servers can run side by side.
        listen(QHostAddress::LocalHost);
    }
    // serverPort() is 0 when the server is not listening, so the address must be taken before
    // close().
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/version").arg(serverPort()); }

private:
    QByteArray m_body;
};

void setAddress(WebLinks::Page page, const QString &address)
{
    QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"))
        .setValue(WebLinks::preferenceKey(page), address);
}

// The pages are listed by hand. One that is added to WebLinks has to be added here as well, or its
// stored address carries over from test to test.
void clearAddresses()
{
    using WebLinks::Page;
    for (Page page : {Page::VersionInfo, Page::Downloads, Page::Videos, Page::Support, Page::Blog,
                      Page::Homepage, Page::Facebook, Page::Twitter, Page::GooglePlus})
        QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"))
            .remove(WebLinks::preferenceKey(page));
}

} // namespace

TEST(WebCommands, CommandsWithoutAnAddressAreHidden)
{
    clearAddresses();
    QWidget window;
    QMenu menu;
    WebCommands commands(&window, &menu);
    // Separators are left out, as they have no text to compare.
    auto visible = [&menu] {
        QStringList shown;
        for (QAction *action : menu.actions()) {
            if (action->isVisible() && !action->isSeparator())
                shown.append(action->text());
        }
        return shown;
    };
    EXPECT_TRUE(visible().isEmpty());
    setAddress(WebLinks::Page::Support, QStringLiteral("https://support.example.org/"));
    setAddress(WebLinks::Page::Blog, QStringLiteral("not a web address"));
    // The commands were built while no address was stored; refresh() makes them look at the
    // settings again.
    commands.refresh();
    // The second entry is not a web address, so its command stays hidden as if nothing had been
    // stored.
    EXPECT_EQ(visible(), QStringList{QStringLiteral("Contact Support")});
    EXPECT_TRUE(WebLinks::linksHtml().contains(QStringLiteral("https://support.example.org/")));
    EXPECT_FALSE(WebLinks::linksHtml().contains(QStringLiteral("Blog")));
    clearAddresses();
}

TEST(WebCommands, TheUpdateCheckSaysWhatTheVersionDocumentSays)
{
    // Falls back to a version of its own if the test program has none, and then sets it, so that
    // the served and the running version are sure to agree.
    const QString own = QApplication::applicationVersion().isEmpty()
                            ? QStringLiteral("1.0.0")
                            : QApplication::applicationVersion();
    QApplication::setApplicationVersion(own);
    // The line break at the end must not make the same version look like a different one.
    TinyHttpServer current(own.toLatin1() + "\n");
    TinyHttpServer newer("99.0.0");
    TinyHttpServer closed("");
    // Taken while the server still listens, so it holds a real port on which nobody answers after
    // the close.
    const QString unreachable = closed.url();
    closed.close();

    struct Case {
        QString address;
        bool downloads;
        QString said;
    };
    // Each text is only the beginning of the alert: for the unreachable server the rest is an
    // error text that is not fixed here. The newer version appears twice because the offer to
    // download depends on a download address being stored.
    const Case cases[] = {
        {current.url(), false,
         QStringLiteral("Version Check|You are using the latest version of Orlisk")},
        {newer.url(), true,
         QStringLiteral("Orlisk Update|A new version of Orlisk is available. Would you like to "
                        "download it now?")},
        {newer.url(), false, QStringLiteral("Orlisk Update|A new version of Orlisk is available.")},
        {unreachable, false,
         QStringLiteral("Version Check|The version information could not be read: ")},
        {QStringLiteral("http://example.org/version"), false,
         QStringLiteral("Version Check|The version information could not be read: The version "
                        "information address must start with https://.")},
    };
    for (const Case &c : cases) {
        clearAddresses();
        setAddress(WebLinks::Page::VersionInfo, c.address);
        if (c.downloads)
            setAddress(WebLinks::Page::Downloads, QStringLiteral("https://example.org/downloads"));
        QWidget window;
        QMenu menu;
        WebCommands commands(&window, &menu);
        AlertAnswerer alerts(AlertAnswerer::lastButton); // "OK", or "No" to the download
        bool answered = false;
        // Connected before the check starts, because a refused address could be answered without
        // any network traffic.
        QObject::connect(&commands, &WebCommands::checkAnswered, [&] { answered = true; });
        commands.CheckLatestVersion();
        ASSERT_TRUE(waitFor([&] { return answered; }, 15000)) << c.address.toStdString();
        const QString said = alerts.last();
        EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
    }
    clearAddresses();
}

TEST(VersionCheck, OnlyHttpsOrThisMachineMayBeAsked)
{
    struct Case {
        const char *address;
        bool allowed;
    };
    // Plain http is accepted only for this machine, in its three spellings: the IPv4 address, the
    // name and the IPv6 address. The same scheme with another host is refused, and so are other
    // schemes and an empty address.
    const Case cases[] = {
        {"https://example.org/version.txt", true},
        {"http://127.0.0.1:8080/v", true},
        {"http://localhost/v", true},
        {"http://[::1]/v", true},
        {"http://example.org/version.txt", false},
        {"ftp://example.org/v", false},
        {"", false},
    };
    // addressProblem returns the reason for a refusal, so an empty text means that the address may
    // be asked.
    for (const Case &c : cases)
        EXPECT_EQ(VersionCheck::addressProblem(QUrl(QString::fromLatin1(c.address))).isEmpty(),
                  c.allowed)
            << c.address;
}
