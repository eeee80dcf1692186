#pragma once
// The "AddFolder" window: a folder, whether to descend into subfolders, and
// the formats whose extensions the import takes.

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QLineEdit;

class AddFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddFolderDialog(QWidget *parent = nullptr);

    QString folder() const;
    bool includeSubfolders() const;
    // The chosen formats' extensions joined in a fixed order: ".jpg;.jpeg;"
    // for JPEG, ".png;", ".tiff;.tif;", ".gif;", ".bmp;", then those of
    // HEIC/HEIF, AVIF, WebP, JPEG XL and camera raw.
    QString extensionList() const;

    void accept() override;

private:
    void browse();

    QLineEdit *m_folder;
    QCheckBox *m_subfolders;
    struct FormatChoice {
        QCheckBox *box;
        QString extensions; // ".jpg;.jpeg;"
    };
    QList<FormatChoice> m_formats;
};
