#pragma once
// The window that asks for the folder settings files are imported from
// (mode 1) or exported to (mode 2); an import may name ".ors" files instead.

#include <QDialog>

class QLabel;

class ImportExportDialog : public QDialog {
    Q_OBJECT
public:
    ImportExportDialog(int mode, QWidget *parent = nullptr);

    // The chosen folder when the action button closed the window, else empty.
    QString SelectedPath() const { return m_confirmed ? m_selectedPath : QString(); }
    // The chosen settings files of an import, when files were chosen instead.
    QStringList SelectedFiles() const { return m_confirmed ? m_selectedFiles : QStringList(); }

private:
    void SelectSettingspath();
    void SelectSettingsFiles();
    void ImportExportSettings();

    QString m_selectedPath;
    QStringList m_selectedFiles;
    bool m_confirmed = false;
    QLabel *m_path;
};
