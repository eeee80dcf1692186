#pragma once
// The "AddFolder" window: a folder, whether to descend into subfolders, and
// the formats whose extensions the import takes.

#include <QDialog>

class QCheckBox;
class QLineEdit;

class AddFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddFolderDialog(QWidget *parent = nullptr);

    QString folder() const;
    bool includeSubfolders() const;
    // The chosen formats' extensions joined in a fixed order: ".jpg;.jpeg;"
    // for JPEG, ".png;", ".tiff;.tif;", ".gif;", ".bmp;".
    QString extensionList() const;

    void accept() override;

private:
    void browse();

    QLineEdit *m_folder;
    QCheckBox *m_subfolders;
    QCheckBox *m_jpeg;
    QCheckBox *m_png;
    QCheckBox *m_tiff;
    QCheckBox *m_gif;
    QCheckBox *m_bmp;
};
