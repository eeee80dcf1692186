#pragma once
// The per-user preference store (QSettings, organisation and application
// "Orlisk"), with the keys spelled exactly as every earlier release wrote them.
// The desktop's start-up keys are added by its own subclass.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <cstdint>
#include <optional>

class Preferences {
public:
    static inline const QString AutoLoadSettingKey = QStringLiteral("AutoLoadSetting");
    static inline const QString LastImageDirectoryKey = QStringLiteral("LastImageDirectory");
    static inline const QString LastOutDirectoryKey = QStringLiteral("LastOutDirectory");
    static inline const QString LastOutDirectoryDataKey = QStringLiteral("LastOutDirectoryData");
    static inline const QString LastAutoNumberKey = QStringLiteral("LastAutoNumber");
    static inline const QString LastDateFormatKey = QStringLiteral("LastDateFormat");
    // The desktop window's own: where it was and how its panes were divided.
    static inline const QString MainWindowGeometryKey = QStringLiteral("MainWindowGeometry");
    static inline const QString MainWindowPanesKey = QStringLiteral("MainWindowPanes");

    Preferences();

    std::optional<QString> autoLoadSetting() const;
    void setAutoLoadSetting(const QString &name);
    void removeAutoLoadSetting();

    QString lastImageDirectory() const;
    void setLastImageDirectory(const QString &path);
    QString lastOutDirectory() const;
    void setLastOutDirectory(const QString &path);
    QByteArray lastOutDirectoryData() const;
    void setLastOutDirectoryData(const QByteArray &reference);

    std::optional<int64_t> lastAutoNumber() const;
    void setLastAutoNumber(int64_t number);
    std::optional<QString> lastDateFormat() const;
    void setLastDateFormat(const QString &format);

    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray &geometry);
    QByteArray mainWindowPanes() const;
    void setMainWindowPanes(const QByteArray &panes);

    // The address stored under one of the web address keys; empty when none
    // is set, which hides the command that opens it.
    QString webAddress(const QString &key) const;

    // Writes pending changes to disk now.
    void sync();

protected:
    QSettings settings;
};
