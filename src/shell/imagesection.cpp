/*
 * Edits the logo settings of a watermark in place: the constructor builds the fields, wires them
 * and calls load() to fill them from the watermark. After that, each edit handler writes its field
 * back to the same object and emits changed(). Code that fills fields raises m_loading, so that
 * the handlers it sets off return early and don't take those values for the user's edits.
 * ResizeWidth holds a share of the photo, such as 0.25, in proportional mode but pixels in
 * absolute mode, so it can only be read together with ResizeFormat.
 */
#include "imagesection.h"

#include "numberfield.h"

#include "colorbutton.h"
#include "document/filereference.h"
#include "document/watermark.h"
#include "editorrules.h"
#include "macros/photoorientation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Asks the reader for the size without decoding the pixels, and gives the size as seen upright. A
// file that cannot be read gives an invalid size, which takeLogo() tests for.
QSize logoSize(const QString &path)
{
    QImageReader reader(path);
    QSize size = reader.size();
    // The 270 degree value contains the 90 degree bit, so this one test catches both quarter
    // turns: a stored 4000 x 3000 becomes 3000 x 4000.
    if (uprightTransformation(reader) & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

// Clamps before the cast, since converting a double too large for an int is undefined. The limits
// are those of the width and height fields; fractions are cut off, so 12.9 gives 12.
int clampField(double value)
{
    return int(std::clamp(value, 0.0, 100000.0));
}

} // namespace

// The watermark is held by reference and must outlive this widget. The fields are created without
// a parent; the form layout hands them to this widget, which then deletes them.
ImageSection::ImageSection(Watermark &watermark, int photoWidth, QWidget *parent)
    : QWidget(parent), m_w(watermark), m_photoWidth(photoWidth), m_path(new QLineEdit),
      m_resize(new QCheckBox(tr("Resize"))), m_proportional(new QRadioButton(tr("Proportional"))),
      m_absolute(new QRadioButton(tr("Absolute"))), m_percent(new QSpinBox),
      m_reference(new QComboBox), m_width(new QSpinBox), m_height(new QSpinBox),
      m_keepAspect(new QCheckBox(tr("Keep aspect ratio"))),
      m_transparent(new QCheckBox(tr("Make colour transparent"))),
      m_transparentColor(new ColorButton), m_greyscale(new QCheckBox(tr("Black and white")))
{
    auto *browse = new QPushButton(tr("Choose..."));
    connect(browse, &QPushButton::clicked, this, &ImageSection::browse);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);

    m_percent->setObjectName(QStringLiteral("percent"));
    m_width->setObjectName(QStringLiteral("logoWidth"));
    m_height->setObjectName(QStringLiteral("logoHeight"));
    m_path->setObjectName(QStringLiteral("logoPath"));
    m_percent->setRange(0, 1000);
    m_percent->setSuffix(QStringLiteral(" %"));
    // The words are what the settings file stores; the labels are translated.
    m_reference->addItem(tr("Width"), QStringLiteral("Width"));
    m_reference->addItem(tr("Height"), QStringLiteral("Height"));
    m_reference->addItem(tr("Longer Side"), QStringLiteral("Longer Side"));
    m_width->setRange(0, 100000);
    m_height->setRange(0, 100000);

    auto *proportionalRow = new QHBoxLayout;
    proportionalRow->addWidget(m_proportional);
    proportionalRow->addWidget(m_percent);
    proportionalRow->addWidget(m_reference);
    proportionalRow->addStretch();
    auto *absoluteRow = new QHBoxLayout;
    absoluteRow->addWidget(m_absolute);
    absoluteRow->addWidget(m_width);
    absoluteRow->addWidget(m_height);
    absoluteRow->addWidget(m_keepAspect);
    absoluteRow->addStretch();
    auto *transparentRow = new QHBoxLayout;
    transparentRow->addWidget(m_transparent);
    transparentRow->addWidget(m_transparentColor);
    transparentRow->addStretch();

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Logo:"), pathRow);
    form->addRow(QString(), m_resize);
    form->addRow(QString(), proportionalRow);
    form->addRow(QString(), absoluteRow);
    form->addRow(QString(), transparentRow);
    form->addRow(QString(), m_greyscale);

    // The size rules rewrite the fields: they wait until a number is typed.
    for (QSpinBox *field : {m_percent, m_width, m_height})
        NumberField::commitOnPause(field);
    // Connected only after the ranges and items are set: adding the first item to the combo box
    // selects it, and a handler already listening would overwrite the stored reference.
    connect(m_path, &QLineEdit::editingFinished, this, &ImageSection::pathTyped);
    connect(m_resize, &QCheckBox::toggled, this, [this] { resizeSwitched(false); });
    // The two radio buttons share a parent and so exclude each other: choosing either one toggles
    // this one, and a single connection covers both.
    connect(m_proportional, &QRadioButton::toggled, this, [this] { resizeSwitched(true); });
    connect(m_percent, &QSpinBox::valueChanged, this, &ImageSection::percentEdited);
    connect(m_reference, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        m_w.ImageProportionalResize = m_reference->currentData().toString();
        emit changed();
    });
    connect(m_width, &QSpinBox::valueChanged, this, [this] { absoluteEdited(true); });
    connect(m_height, &QSpinBox::valueChanged, this, [this] { absoluteEdited(false); });
    connect(m_keepAspect, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        m_w.PreserverAspectRatio = on;
        emit changed();
    });
    connect(m_transparent, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        m_w.IsTransparent = on;
        // The colour shown is stored along with the switch, so the watermark gets it even when the
        // user never opens the colour button.
        m_w.TransparentColor = m_transparentColor->color();
        emit changed();
    });
    connect(m_transparentColor, &ColorButton::colorChosen, this, [this](const QColor &colour) {
        m_w.TransparentColor = colour;
        emit changed();
    });
    connect(m_greyscale, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        m_w.CreateBW = on;
        emit changed();
    });
    load();
}

void ImageSection::load()
{
    // Without this, setting m_resize would run resizeSwitched(), which would overwrite ResizeWidth
    // with the percent field's old value before it is read below.
    m_loading = true;
    m_path->setText(m_w.ImagePath.value_or(QString()));
    m_resize->setChecked(m_w.Resize);
    // Format 2 is absolute; every other value is shown as proportional. A stored size below 1
    // pixel, such as a share of 0.25, is no usable size, so the logo's own size is shown instead.
    if (m_w.ResizeFormat == 2) {
        m_absolute->setChecked(true);
        m_width->setValue(clampField(m_w.ResizeWidth >= 1 ? m_w.ResizeWidth : m_w.Width));
        m_height->setValue(clampField(m_w.ResizeHeight >= 1 ? m_w.ResizeHeight : m_w.Height));
    } else {
        m_proportional->setChecked(true);
        double percent = double(m_w.ResizeWidth) * 100.0;
        // A share of 0 counts as not set: the percentage then comes from the logo's own width,
        // rounded up. A 500 pixel logo on a 3000 pixel photo gives 16.67, shown as 17.
        if (m_w.ResizeWidth == 0 && m_photoWidth > 0)
            percent = std::ceil(double(m_w.Width) / m_photoWidth * 100.0);
        m_percent->setValue(int(std::clamp(std::round(percent), 0.0, 1000.0)));
        m_width->setValue(clampField(m_w.Width));
        m_height->setValue(clampField(m_w.Height));
    }
    // An unknown word shows the first entry, while the watermark keeps its word until the user
    // picks another.
    const int reference = m_reference->findData(m_w.ImageProportionalResize);
    m_reference->setCurrentIndex(reference >= 0 ? reference : 0);
    m_keepAspect->setChecked(m_w.PreserverAspectRatio);
    m_transparent->setChecked(m_w.IsTransparent);
    m_transparentColor->setColor(m_w.TransparentColor);
    m_greyscale->setChecked(m_w.CreateBW);
    m_loading = false;
    // resizeSwitched() returned early during loading, so the enabling has to be brought up to date
    // here.
    applyEnabling();
}

void ImageSection::applyEnabling()
{
    const bool on = m_resize->isChecked();
    const bool proportional = m_proportional->isChecked();
    m_proportional->setEnabled(on);
    m_absolute->setEnabled(on);
    m_percent->setEnabled(on && proportional);
    m_reference->setEnabled(on && proportional);
    m_width->setEnabled(on && !proportional);
    m_height->setEnabled(on && !proportional);
    m_keepAspect->setEnabled(on && !proportional);
}

void ImageSection::browse()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Choose a Logo"), QString(),
        tr("Images (*.jpg *.JPG *.gif *.GIF *.jpeg *.JPEG *.png *.PNG *.tif *.TIF *.tiff *.TIFF)"));
    if (path.isEmpty())
        return;
    m_loading = true;
    m_path->setText(path);
    m_loading = false;
    takeLogo(path);
}

// editingFinished also comes when the field merely loses focus, so an unchanged path is ignored; a
// path that was never set compares as empty.
void ImageSection::pathTyped()
{
    if (m_loading || m_path->text() == m_w.ImagePath.value_or(QString()))
        return;
    takeLogo(m_path->text());
}

void ImageSection::takeLogo(const QString &path)
{
    m_w.ImagePath = path;
    m_w.ImageData = FileReference::create(path, FileReference::File);
    const QSize size = logoSize(path);
    // The logo's pixel size is taken over only when the watermark lacks a positive width or
    // height. Written as a negated comparison, the test also catches NaN.
    if (size.isValid() && (!(m_w.Width > 0) || !(m_w.Height > 0))) {
        m_w.Width = float(size.width());
        m_w.Height = float(size.height());
        m_loading = true;
        m_width->setValue(size.width());
        m_height->setValue(size.height());
        if (m_photoWidth > 0) {
            const double share = double(m_w.Width) / m_photoWidth * 100.0;
            if (m_w.ResizeFormat == 1) {
                // Rounded up to a whole percent, then stored as a share: 500 pixels on a 3000
                // pixel photo give 0.17.
                m_w.ResizeWidth = float(std::ceil(share) / 100.0);
            } else {
                m_w.ResizeWidth = m_w.Width;
                m_w.ResizeHeight = m_w.Height;
            }
            m_percent->setValue(int(std::clamp(std::round(share), 0.0, 1000.0)));
        }
        m_loading = false;
    } else if (size.isValid()) {
        m_loading = true;
        m_width->setValue(size.width());
        m_height->setValue(size.height());
        m_loading = false;
    }
    emit changed();
}

// Rewrites the size from the fields of the mode now chosen, because ResizeWidth changes its unit
// with the mode. With 25 % and a width of 400, it becomes 0.25 or 400. ResizeHeight is left alone
// in proportional mode.
void ImageSection::resizeSwitched(bool kindChanged)
{
    if (m_loading)
        return;
    m_w.Resize = m_resize->isChecked();
    if (m_proportional->isChecked()) {
        m_w.ResizeFormat = kindChanged ? 0 : 1;
        m_w.ResizeWidth = float(m_percent->value()) / 100.0f;
    } else {
        m_w.ResizeFormat = 2;
        m_w.ResizeWidth = float(m_width->value());
        m_w.ResizeHeight = float(m_height->value());
    }
    applyEnabling();
    emit changed();
}

// A 0 leaves the stored share as it was, since load() would read a zero share as not set.
void ImageSection::percentEdited(int value)
{
    if (m_loading || value < 1)
        return;
    m_w.ResizeWidth = float(value) / 100.0f;
    emit changed();
}

// The edited field leads and the other may follow, by the logo's own proportions. Both are passed
// in with their logo sides swapped to match, so one rule serves width and height.
void ImageSection::absoluteEdited(bool widthEdited)
{
    if (m_loading)
        return;
    QSpinBox *edited = widthEdited ? m_width : m_height;
    QSpinBox *other = widthEdited ? m_height : m_width;
    const float logoEdited = widthEdited ? m_w.Width : m_w.Height;
    const float logoOther = widthEdited ? m_w.Height : m_w.Width;
    const EditorRules::SizePair pair = EditorRules::followAbsoluteSize(
        edited->value(), other->value(), logoEdited, logoOther, m_keepAspect->isChecked());
    // Setting either field emits valueChanged, which would call this method again from within
    // itself.
    m_loading = true;
    edited->setValue(clampField(double(pair.edited)));
    other->setValue(clampField(double(pair.other)));
    m_loading = false;
    // Read back from the fields, not from the pair, so that the watermark holds the clamped whole
    // pixels the user sees.
    m_w.ResizeWidth = float(m_width->value());
    m_w.ResizeHeight = float(m_height->value());
    emit changed();
}
