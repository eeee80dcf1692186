/*
 * Edits the QR fields of one Watermark in place, through a reference that must outlive the widget.
 * The constructor builds the controls, connects them to commit() and then calls load(), which
 * copies the watermark into them. After that an edit runs commit(), which writes all the fields
 * back, updates the scan warning and emits changed(). m_loading keeps load() from setting off that
 * path.
 */
#include "qrsection.h"

#include "rendering/qrcodeimage.h"

#include "document/watermark.h"
#include "macromenu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Item data of the unit box, the same numbers commit() stores in ResizeFormat. load() selects by
// position instead, so Px must stay the first item.
constexpr int kPixels = 1;
constexpr int kPercent = 0;

} // namespace

QrSection::QrSection(Watermark &watermark, const QString &photoPath, int photoWidth,
                     QWidget *parent)
    : QWidget(parent), m_w(watermark), m_text(new QPlainTextEdit), m_size(new QSpinBox),
      m_tooSmall(new QLabel), m_photoWidth(photoWidth), m_unit(new QComboBox),
      m_background(new QComboBox)
{
    m_text->setObjectName(QStringLiteral("text"));
    // Tab moves on to the next control instead of going into the code.
    m_text->setTabChangesFocus(true);
    m_text->setPlaceholderText(tr("Text to encode"));
    m_text->setMaximumHeight(90);
    auto *macros = new QToolButton;
    macros->setText(tr("Insert Macro"));
    macros->setPopupMode(QToolButton::InstantPopup);
    // The tool button does not take ownership of its menu, so the section is made its parent.
    // insertPlainText() raises textChanged, so a chosen macro is committed like typed text.
    auto *menu = new MacroMenu(photoPath, this);
    macros->setMenu(menu);
    connect(menu, &MacroMenu::chosen, this, [this](const QString &token) {
        m_text->insertPlainText(token);
        m_text->setFocus();
    });
    m_size->setRange(0, 100000);
    m_unit->addItem(tr("Px"), kPixels);
    m_unit->addItem(QStringLiteral("%"), kPercent);
    m_background->addItem(tr("White"), 1);
    m_background->addItem(tr("Transparent"), 2);

    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(m_text);
    textColumn->addWidget(macros, 0, Qt::AlignLeft);
    auto *sizeRow = new QHBoxLayout;
    m_size->setAccessibleName(tr("Code size"));
    m_unit->setAccessibleName(tr("Code size unit"));
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(m_unit);
    sizeRow->addStretch();
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Text:"), textColumn);
    form->addRow(tr("Size:"), sizeRow);
    m_tooSmall->setObjectName(QStringLiteral("qrTooSmall"));
    m_tooSmall->setWordWrap(true);
    m_tooSmall->hide();
    form->addRow(QString(), m_tooSmall);
    form->addRow(tr("Background:"), m_background);

    // Connected after the boxes are filled, since adding a first item already changes the current
    // index and would run commit().
    connect(m_text, &QPlainTextEdit::textChanged, this, &QrSection::commit);
    connect(m_size, &QSpinBox::valueChanged, this, &QrSection::commit);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &QrSection::commit);
    connect(m_background, &QComboBox::currentIndexChanged, this, &QrSection::commit);
    load();
}

void QrSection::load()
{
    // The setters below raise signals that lead to commit(); unguarded, the first one would
    // overwrite fields of m_w that are not loaded yet.
    m_loading = true;
    m_text->setPlainText(m_w.Text.value_or(QString()));
    const bool pixels = m_w.ResizeFormat != 0;
    m_unit->setCurrentIndex(pixels ? 0 : 1);
    const double shown = pixels ? double(m_w.ResizeWidth) : double(m_w.ResizeWidth) * 100.0;
    // A share can land just under a whole percent: 0.29f times 100 is about 28.999999, which
    // truncation alone would show as 28; the added 0.001 makes it 29. A size that is not finite
    // shows as 0, since converting it to int is undefined.
    m_size->setValue(std::isfinite(shown) ? int(std::clamp(std::trunc(shown + 1e-3), 0.0, 100000.0))
                                          : 0);
    // ShadowColor carries the code's background here. rgb() leaves out the alpha, so
    // half-transparent white still counts as White; any other colour shows as Transparent.
    const bool white = m_w.ShadowColor.isValid() && m_w.ShadowColor.alpha() > 0 &&
                       m_w.ShadowColor.rgb() == QColor(Qt::white).rgb();
    m_background->setCurrentIndex(white ? 0 : 1);
    m_loading = false;
    showScanWarning();
}

void QrSection::showScanWarning()
{
    // Without a photo there is nothing to warn about, and no need to encode.
    const int modules = m_photoWidth > 0 ? qrModuleCount(m_w.Text.value_or(QString())) : 0;
    const double module = qrModulePixels(modules, qrCodeEdge(m_w, m_photoWidth));
    // The batch's rule, so the editor warns for exactly the photos its
    // closing report will name.
    const bool tooSmall = qrTooSmallToScan(module);
    if (tooSmall) {
        const int needed = qrScannableEdge(modules);
        m_tooSmall->setText(tr("<b>Too small to scan</b> on the selected photo: a square of the "
                               "code gets %1 px. Make the code at least %2 px wide.")
                                .arg(module, 0, 'f', 1)
                                .arg(needed));
    }
    m_tooSmall->setVisible(tooSmall);
}

void QrSection::commit()
{
    if (m_loading)
        return;
    m_w.Text = m_text->toPlainText();
    const bool pixels = m_unit->currentData().toInt() == kPixels;
    m_w.ResizeFormat = pixels ? 1 : 0;
    // A percentage is stored as a fraction: 25 becomes 0.25. The fields must be written before
    // showScanWarning(), which reads them from m_w.
    m_w.ResizeWidth = pixels ? float(m_size->value()) : float(m_size->value()) / 100.0f;
    m_w.ShadowColor = m_background->currentData().toInt() == 1 ? QColor::fromRgbF(1, 1, 1, 1)
                                                               : QColor(Qt::transparent);
    showScanWarning();
    emit changed();
}
