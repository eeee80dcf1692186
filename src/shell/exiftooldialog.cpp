/*
 * Lets the user name the metadata program and tests the name while it is typed. Each change of the
 * path runs check(), which disables OK, asks for the version in the background and decides on OK
 * when the answer arrives. Answers can come in another order than the questions, so m_query tells
 * the latest from the rest. The preference is written in accept() alone, so cancelling leaves it
 * as it was.
 */
#include "exiftooldialog.h"

#include "batch/exiftooltransfer.h"
#include "exiftoolchoice.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ExifToolDialog::ExifToolDialog(QWidget *parent)
    : QDialog(parent), m_path(new QLineEdit), m_found(new QLabel),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(tr("ExifTool Program"));
    auto *intro = new QLabel(tr("The ExifTool program copies metadata and copyright fields into "
                                "JPEG and TIFF outputs. Leave the path empty to use the one "
                                "found on PATH."));
    intro->setWordWrap(true);
    m_path->setPlaceholderText(tr("exiftool on PATH"));
    // Set before textChanged is connected; the check() at the end of the constructor tests this
    // first path.
    m_path->setText(ExifToolChoice::preferredProgram());
    m_path->setAccessibleName(tr("ExifTool program path"));
    auto *browse = new QPushButton(tr("Browse..."));
    auto *row = new QHBoxLayout;
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    m_found->setWordWrap(true);
    m_found->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(row);
    layout->addWidget(m_found);
    // The session's program outranks the preference, so the user is told that an edit here does
    // not change what runs now.
    if (!ExifToolChoice::sessionProgram().isEmpty()) {
        auto *session = new QLabel(tr("This session runs %1, named with --exiftool.")
                                       .arg(ExifToolChoice::sessionProgram()));
        session->setWordWrap(true);
        layout->addWidget(session);
    }
    layout->addWidget(m_buttons);
    setMinimumWidth(460);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("Choose the ExifTool Program"),
                                                          QFileInfo(m_path->text()).path());
        // Empty means the file dialog was cancelled. A newly chosen file reaches check() through
        // textChanged.
        if (!file.isEmpty())
            m_path->setText(file);
    });
    connect(m_path, &QLineEdit::textChanged, this, &ExifToolDialog::check);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ExifToolDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    check();
}

QString ExifToolDialog::programFor(const QString &text) const
{
    // Leaves out the session's program, so the dialog shows what the preference itself would give.
    return text.trimmed().isEmpty() ? ExifToolTransfer::findExecutable() : text.trimmed();
}

void ExifToolDialog::check()
{
    const QString program = programFor(m_path->text());
    const int query = ++m_query;
    // A path that is not ExifTool is refused rather than kept: every batch
    // would then write its photos without their metadata.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_found->setText(tr("Checking..."));
    ExifToolChoice::queryVersion(program, this, [this, query, program](const QString &version) {
        // The constructor makes query 1, and two typed letters make 2 and 3; a late answer to 2
        // finds m_query at 3 and is dropped.
        if (query != m_query)
            return;
        if (version.isEmpty()) {
            m_found->setText(
                program.isEmpty()
                    ? tr("No ExifTool program was found on PATH: photos are "
                         "written without their metadata.")
                    : tr("%1 is not an ExifTool program that can be run.").arg(program));
        } else {
            // Both values go into one arg() call, so a "%2" inside a path is not taken for a
            // placeholder.
            m_found->setText(tr("ExifTool %1 at %2").arg(version, program));
        }
        // A blank path may be kept even when nothing was found, as it asks for a new search each
        // time.
        m_buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(!version.isEmpty() || m_path->text().trimmed().isEmpty());
    });
}

void ExifToolDialog::accept()
{
    ExifToolChoice::setPreferredProgram(m_path->text());
    QDialog::accept();
}
