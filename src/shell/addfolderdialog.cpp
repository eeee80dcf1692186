/*
 * Builds the folder import form and checks it before it closes. The constructor pairs one checkbox
 * per format with a ready-made extension string, and the accessors read the widgets at the moment
 * they are called. OK goes through accept(), which uses those same accessors, so the values it
 * tested are the ones a caller reads afterwards.
 */
#include "addfolderdialog.h"

#include "alerts.h"
#include "batch/photoformat.h"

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
#include <utility>

AddFolderDialog::AddFolderDialog(QWidget *parent)
    : QDialog(parent), m_folder(new QLineEdit),
      m_subfolders(new QCheckBox(tr("Include subfolders")))
{
    // Gives each extension a leading dot and a closing semicolon, so a format with the extensions
    // x and y becomes ".x;.y;". The result has the same shape as the literals below and can be
    // joined to them without a separator.
    const auto dotted = [](PhotoFormat format) {
        QString list;
        for (const QString &extension : formatExtensions(format))
            list += QLatin1Char('.') + extension + QLatin1Char(';');
        return list;
    };
    // The order here is the order of the checkboxes in the grid and of the pieces in
    // extensionList(), so moving an entry changes both.
    const std::pair<QString, QString> choices[] = {
        {QStringLiteral("JPEG"), QStringLiteral(".jpg;.jpeg;")},
        {QStringLiteral("PNG"), QStringLiteral(".png;")},
        {QStringLiteral("TIFF"), QStringLiteral(".tiff;.tif;")},
        {QStringLiteral("GIF"), QStringLiteral(".gif;")},
        {QStringLiteral("BMP"), QStringLiteral(".bmp;")},
        {QStringLiteral("HEIC/HEIF"), dotted(PhotoFormat::Heic)},
        {QStringLiteral("AVIF"), dotted(PhotoFormat::Avif)},
        {QStringLiteral("WebP"), dotted(PhotoFormat::Webp)},
        {QStringLiteral("JPEG XL"), dotted(PhotoFormat::Jxl)},
        {QStringLiteral("RAW"), dotted(PhotoFormat::Raw)},
    };
    for (const auto &[name, extensions] : choices)
        m_formats.append(FormatChoice{new QCheckBox(name), extensions});

    setWindowTitle(tr("Add Folder"));
    auto *browse = new QPushButton(tr("Browse..."));
    connect(browse, &QPushButton::clicked, this, &AddFolderDialog::browse);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(tr("Folder:")));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    // Two rows: the classic formats, then the phone, web and camera ones.
    auto *formats = new QGridLayout;
    // Five boxes to a row: index 7, WebP, lands in row 1, column 2.
    for (int i = 0; i < m_formats.size(); ++i) {
        m_formats.at(i).box->setChecked(true);
        formats->addWidget(m_formats.at(i).box, i / 5, i % 5);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddFolderDialog::reject);

    // The widgets made without a parent become children of the dialog once their layouts join this
    // one, and are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(m_subfolders);
    layout->addWidget(new QLabel(tr("Formats to include:")));
    layout->addLayout(formats);
    layout->addWidget(buttons);
    // The size hint is asked for last, when the layout already holds all its rows.
    resize(520, sizeHint().height());
}

QString AddFolderDialog::folder() const
{
    // Trimmed so that a path of nothing but spaces counts as empty in accept().
    return m_folder->text().trimmed();
}

bool AddFolderDialog::includeSubfolders() const
{
    return m_subfolders->isChecked();
}

QString AddFolderDialog::extensionList() const
{
    // JPEG and PNG alone give ".jpg;.jpeg;.png;"; with no box checked the list stays empty, which
    // accept() refuses.
    QString list;
    for (const FormatChoice &choice : m_formats) {
        if (choice.box->isChecked())
            list += choice.extensions;
    }
    return list;
}

void AddFolderDialog::browse()
{
    // Cancelling the chooser returns an empty string, and the folder typed earlier is then kept.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a Folder"), folder());
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void AddFolderDialog::accept()
{
    if (folder().isEmpty()) {
        Alerts::warn(this,
                     QCoreApplication::translate("AddFolderDialog", "Input Folder cannot be empty"),
                     QCoreApplication::translate(
                         "AddFolderDialog",
                         "Please select the folder from where the Images are to be added"));
        // Returning without QDialog::accept() keeps the window open with its entries, so the user
        // can correct them.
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
