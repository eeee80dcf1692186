#pragma once
// The saved-settings window: the settings of the library, the one marked for
// loading at start-up in bold, and the load, delete and autoload buttons.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class SavedSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SavedSettingsDialog(QWidget *parent = nullptr);

    // The name chosen for loading; empty when the window was closed without.
    QString SettingName() const { return m_settingName; }

private:
    void refresh();
    void selectionChanged();
    void SetRemoveAutoLoad();
    void DeleteSetting();
    void GetSettingNameAndClose();
    QString selectedName() const;

    QStringList m_settingList;
    QString m_settingName;
    QListWidget *m_list;
    QPushButton *m_autoload;
};
