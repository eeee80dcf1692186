/*
 * Collects a folder, a subfolder choice and a set of image formats, and closes with acceptance
 * only when the folder and the format list are both non-empty. The getters read the widgets
 * directly, so nothing is stored apart from what the user sees. The OK button leads to the
 * overridden accept(), which runs the checks through those same getters.
 */
#include "addfolderdialog.h"

#include "alerts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets start without a parent; installing the finished layout on the dialog makes it their
// owner.
AddFolderDialog::AddFolderDialog(QWidget *parent)
    : QDialog(parent), m_folder(new QLineEdit),
      m_subfolders(new QCheckBox(tr("Include subfolders"))),
      m_jpeg(new QCheckBox(QStringLiteral("JPEG"))), m_png(new QCheckBox(QStringLiteral("PNG"))),
      m_tiff(new QCheckBox(QStringLiteral("TIFF"))), m_gif(new QCheckBox(QStringLiteral("GIF"))),
      m_bmp(new QCheckBox(QStringLiteral("BMP")))
{
    setWindowTitle(tr("Add Folder"));
    auto *browse = new QPushButton(tr("Browse..."));
    connect(browse, &QPushButton::clicked, this, &AddFolderDialog::browse);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(tr("Folder:")));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    auto *formats = new QHBoxLayout;
    for (QCheckBox *box : {m_jpeg, m_png, m_tiff, m_gif, m_bmp}) {
        box->setChecked(true);
        formats->addWidget(box);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // This reaches the override below, so pressing OK cannot skip its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &AddFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddFolderDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(m_subfolders);
    layout->addWidget(new QLabel(tr("Formats to include:")));
    layout->addLayout(formats);
    layout->addWidget(buttons);
    // The height comes from the size hint, so this has to follow the filling of the layout.
    resize(520, sizeHint().height());
}

QString AddFolderDialog::folder() const
{
    // Surrounding blanks are dropped, so a field holding only spaces counts as empty in accept().
    return m_folder->text().trimmed();
}

bool AddFolderDialog::includeSubfolders() const
{
    return m_subfolders->isChecked();
}

QString AddFolderDialog::extensionList() const
{
    // Every extension ends with a semicolon, the last one too: JPEG and PNG ticked give
    // ".jpg;.jpeg;.png;". With no box ticked the result is empty, which accept() relies on.
    QString list;
    if (m_jpeg->isChecked())
        list += QStringLiteral(".jpg;.jpeg;");
    if (m_png->isChecked())
        list += QStringLiteral(".png;");
    if (m_tiff->isChecked())
        list += QStringLiteral(".tiff;.tif;");
    if (m_gif->isChecked())
        list += QStringLiteral(".gif;");
    if (m_bmp->isChecked())
        list += QStringLiteral(".bmp;");
    return list;
}

void AddFolderDialog::browse()
{
    // Cancelling the chooser returns an empty string, and the folder typed earlier then stays.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a Folder"), folder());
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void AddFolderDialog::accept()
{
    // Returning without calling the base class keeps the dialog open with its entries intact. The
    // folder is tested first, so one warning appears at a time.
    if (folder().isEmpty()) {
        Alerts::warn(this,
                     QCoreApplication::translate("AddFolderDialog", "Input Folder cannot be empty"),
                     QCoreApplication::translate(
                         "AddFolderDialog",
                         "Please select the folder from where the Images are to be added"));
        return;
    }
    if (extensionList().isEmpty()) {
        Alerts::warn(
            this,
            QCoreApplication::translate("AddFolderDialog", "File Extension list cannot be empty"),
            QCoreApplication::translate("AddFolderDialog",
                                        "Please select atleast one Extension to be included"));
        return;
    }
    QDialog::accept();
}
