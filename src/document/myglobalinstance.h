#pragma once
// The application's global state: where the settings live, and the tips with
// the order in which they are shown. One object per process, made at start-up.

#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <cstdint>
#include <functional>

class MyGlobalInstance {
public:
    // The user's folder of the given kind with `appendPathComponent` appended
    // ("/Orlisk/Settings/"), created with every missing parent. Returns the
    // path followed by "/" and clears `error`, or an empty string with the
    // reason in `error`. This application always asks for the generic data
    // location (~/.local/share on Linux).
    static QString findOrCreateDirectory(QStandardPaths::StandardLocation location,
                                         const QString &appendPathComponent, QString *error);

    // "<data>/Orlisk/" and "<data>/Orlisk/Settings/", created when missing.
    static QString applicationDataDirectory(QString *error = nullptr);
    static QString settingsDirectory(QString *error = nullptr);

    // On the first start for this user, records that a start happened and asks
    // for the tips at start-up. Later starts write nothing.
    static void SetFirstRunInfo();

    // Reads the tips from the bundled resource (or the given bytes) and builds
    // the display order with `random`. Any root element; each child element is
    // one tip, its `ID` attribute the key and its text the tip.
    void ReadTips();
    void ReadTips(const QByteArray &tipsXml, const std::function<uint32_t()> &random);

    // Position i shows tip i + (r mod (n - i)) for the next random r.
    void GetShuffledArray(int64_t count, const std::function<uint32_t()> &random);
    QString GetCurrentTip(int64_t position) const;
    // Advances to the next position (wrapping to 0) and returns its tip.
    QString ShowNextTipinArray();

    QString SettingDirectory;
    QMap<QString, QString> Tips; // tip text by ID
    QMap<QString, QString> Nums; // tip ID by display position
    int64_t CurrentTip = 0;
};
