/*
 * Lets the user set how a batch is written out and hands back the checked choices. The constructor
 * builds and connects the controls and loads the last folder and stored defaults; runFor then
 * shows the dialog and returns options only when Start has passed its checks. controls gathers the
 * widgets into a settings record and applySettings puts such a record back, while applyRules
 * derives what is shown and enabled. The output folder is held both as text and as a stored
 * reference, so Start and Set as Default first commit pending typing and update that reference.
 */
#include "outputoptionsdialog.h"

#include "alerts.h"
#include "batch/startchecks.h"
#include "document/filereference.h"
#include "document/preferences.h"
#include "numberfield.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// applyRules compares against these same spellings, so a change here has to be made there too. A
// settings file that holds a word missing from this list gets an extra item for it in
// applySettings.
const char *const kFormats[] = {"Same as source image",
                                "jpg",
                                "png",
                                "tiff",
                                "gif",
                                "bmp",
                                "pdf",
                                "webp",
                                "avif",
                                "jxl",
                                "heic"};

// The number a field starts with, as the fields have always read it: "12.5"
// and "12 px" are 12, text without leading digits is 0.
int64_t intValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() &&
        (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    // The limit counts the sign as well, so at most 18 characters are converted and the number
    // fits in 64 bits, whose largest value has 19 digits. A longer run is cut, not refused: twenty
    // nines are read as eighteen.
    while (end < trimmed.size() && trimmed.at(end).isDigit() && end < 18)
        ++end;
    bool ok = false;
    const qlonglong value = trimmed.left(end).toLongLong(&ok);
    // Empty text, a lone sign and text that starts with a letter leave nothing to convert and come
    // out as 0.
    return ok ? value : 0;
}

// The token a rename title such as "[###] = Number, 3 digits" puts in.
QString tokenOf(const QString &title)
{
    // For that title the result is "[###]". Without the " = " separator indexOf gives -1 and left
    // returns the whole title, so each token title needs it.
    return title.left(title.indexOf(QLatin1String(" = ")));
}

} // namespace

OutputOptionsDialog::OutputOptionsDialog(QWidget *parent)
    : QDialog(parent), m_folder(new QLineEdit), m_format(new QComboBox),
      m_qualityLabel(new QLabel(tr("JPEG quality:"))), m_quality(new QSpinBox),
      m_combine(new QCheckBox(tr("Combine into one PDF"))),
      m_keepStructure(new QCheckBox(tr("Keep directory structure"))),
      m_rename(new QCheckBox(tr("Rename"))), m_renameFormat(new QLineEdit),
      m_renameTokens(new QComboBox), m_renameMacros(new QToolButton),
      m_resize(new QCheckBox(tr("Resize"))), m_mode(new QButtonGroup(this)),
      m_percentW(new NumberField(true)), m_percentH(new NumberField(true)),
      m_absoluteW(new NumberField(false)), m_absoluteH(new NumberField(false)),
      m_longestSide(new NumberField(false)), m_aspect(new QCheckBox(tr("Preserve aspect ratio"))),
      m_dontEnlarge(new QCheckBox(tr("Don't enlarge small photos"))), m_metadata(new QComboBox),
      m_copyrightWarning(new QLabel(tr("Exclude All also leaves out the copyright fields.")))
{
    setWindowTitle(tr("Output Options"));
    m_format->setObjectName(QStringLiteral("format"));
    m_quality->setObjectName(QStringLiteral("quality"));
    m_combine->setObjectName(QStringLiteral("combine"));
    m_keepStructure->setObjectName(QStringLiteral("keepStructure"));
    m_percentW->setObjectName(QStringLiteral("percentW"));
    m_percentH->setObjectName(QStringLiteral("percentH"));
    m_absoluteH->setObjectName(QStringLiteral("absoluteH"));
    m_folder->setObjectName(QStringLiteral("folder"));
    m_rename->setObjectName(QStringLiteral("rename"));
    m_renameFormat->setObjectName(QStringLiteral("renameFormat"));
    m_metadata->setObjectName(QStringLiteral("metadata"));
    // The item data is the word the settings file stores; only the source
    // choice is a sentence, and it is shown translated.
    for (const char *format : kFormats) {
        const QString value = QString::fromLatin1(format);
        const bool source = value == QLatin1String("Same as source image");
        m_format->addItem(source ? tr("Same as source image") : value, value);
    }
    // The range also limits loaded values: a stored quality of "150" shows as 100 once
    // applySettings sets it.
    m_quality->setRange(0, 100);
    m_quality->setValue(90);
    m_quality->setToolTip(tr("The quality of JPEG, WebP, AVIF, JPEG XL and HEIC outputs. At the "
                             "same number the web formats look about like the JPEG and are "
                             "smaller; at 100, WebP and JPEG XL are lossless."));
    m_renameTokens->addItems(
        {tr("Insert token"), QStringLiteral("[O] = Original name"), QStringLiteral("[#] = Number"),
         QStringLiteral("[##] = Number, 2 digits"), QStringLiteral("[###] = Number, 3 digits"),
         QStringLiteral("[####] = Number, 4 digits"),
         QStringLiteral("[D] = Date (month, day, year)"),
         QStringLiteral("[DD] = Date (day, month, year)")});
    // The number attached to each choice is what the settings hold. An item's position says
    // nothing, because moveToTop reorders the list, so look choices up with findData or
    // currentData and not by index.
    m_metadata->addItem(tr("Include All"), 0);
    m_metadata->addItem(tr("Copyright Only"), 1);
    m_metadata->addItem(tr("Exclude Geolocation"), 2);
    m_metadata->addItem(tr("Exclude All"), 3);
    m_copyrightWarning->setStyleSheet(QStringLiteral("color: #b00;"));
    m_copyrightWarning->hide();
    m_percentW->setText(QStringLiteral("100"));
    m_percentH->setText(QStringLiteral("100"));
    m_aspect->setChecked(true);

    auto *browse = new QPushButton(tr("Choose..."));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(m_format);
    formatRow->addWidget(m_qualityLabel);
    formatRow->addWidget(m_quality);
    m_keepJpegData = new QCheckBox(tr("Keep the original JPEG data outside the watermarks"));
    m_keepJpegData->setObjectName(QStringLiteral("keepJpegData"));
    formatRow->addWidget(m_keepJpegData);
    formatRow->addWidget(m_combine);
    formatRow->addStretch();
    auto *renameRow = new QHBoxLayout;
    renameRow->addWidget(m_rename);
    renameRow->addWidget(m_renameFormat, 1);
    renameRow->addWidget(m_renameTokens);
    // The second button: the same tokens as a menu, put in at the cursor.
    auto *renameMenu = new QMenu(this);
    // Starts at 1 because item 0 is the "Insert token" prompt. The titles are shared with the
    // combo box, so a token added there appears in this menu too.
    for (int i = 1; i < m_renameTokens->count(); ++i) {
        const QString title = m_renameTokens->itemText(i);
        renameMenu->addAction(title, this, [this, token = tokenOf(title)] {
            m_renameFormat->insert(token);
            m_renameFormat->setFocus();
        });
    }
    m_renameMacros->setText(tr("Tokens"));
    m_renameMacros->setObjectName(QStringLiteral("renameMacros"));
    m_renameMacros->setMenu(renameMenu);
    m_renameMacros->setPopupMode(QToolButton::InstantPopup);
    renameRow->addWidget(m_renameMacros);

    auto *percent = new QRadioButton(tr("Percentage"));
    auto *absolute = new QRadioButton(tr("Pixels"));
    auto *longest = new QRadioButton(tr("Longer side"));
    // The button ids are the resize mode values themselves: controls stores checkedId as the mode,
    // and applySettings finds the button by it.
    m_mode->addButton(percent, ResizeByPercentage);
    m_mode->addButton(absolute, ResizeToPixels);
    m_mode->addButton(longest, ResizeLongerSide);
    percent->setChecked(true);
    auto *resizeGrid = new QGridLayout;
    resizeGrid->addWidget(m_resize, 0, 0);
    resizeGrid->addWidget(percent, 1, 0);
    resizeGrid->addWidget(new QLabel(tr("W %")), 1, 1);
    resizeGrid->addWidget(m_percentW, 1, 2);
    resizeGrid->addWidget(new QLabel(tr("H %")), 1, 3);
    resizeGrid->addWidget(m_percentH, 1, 4);
    resizeGrid->addWidget(absolute, 2, 0);
    resizeGrid->addWidget(new QLabel(tr("W px")), 2, 1);
    resizeGrid->addWidget(m_absoluteW, 2, 2);
    resizeGrid->addWidget(new QLabel(tr("H px")), 2, 3);
    resizeGrid->addWidget(m_absoluteH, 2, 4);
    resizeGrid->addWidget(longest, 3, 0);
    resizeGrid->addWidget(m_longestSide, 3, 2);
    resizeGrid->addWidget(m_aspect, 4, 0, 1, 2);
    resizeGrid->addWidget(m_dontEnlarge, 4, 2, 1, 3);
    auto *resizeBox = new QGroupBox(tr("Size"));
    resizeBox->setLayout(resizeGrid);

    auto *form = new QFormLayout;
    form->addRow(tr("Output folder:"), folderRow);
    form->addRow(tr("Format:"), formatRow);
    // Shadows and transparent photos leave see-through margins; say where they go.
    auto *transparency =
        new QLabel(tr("PNG, TIFF, GIF, PDF, WebP, AVIF, JPEG XL and HEIC keep transparency; "
                      "JPEG and BMP show transparent areas on white."));
    transparency->setObjectName(QStringLiteral("transparencyNote"));
    transparency->setWordWrap(true);
    m_format->setToolTip(transparency->text());
    form->addRow(QString(), transparency);
    form->addRow(QString(), m_keepStructure);
    form->addRow(tr("Names:"), renameRow);
    form->addRow(tr("Metadata:"), m_metadata);
    form->addRow(QString(), m_copyrightWarning);
    m_mark = new QCheckBox(tr("Invisible mark"));
    m_mark->setObjectName(QStringLiteral("invisibleMark"));
    m_markText = new QLineEdit;
    m_markText->setObjectName(QStringLiteral("invisibleMarkText"));
    m_markText->setPlaceholderText(tr("up to 8 bytes, such as an ID"));
    m_markText->setToolTip(tr("A short text spread invisibly through every output photo, read "
                              "back with Read Invisible Mark"));
    // Matches the mark box, which starts unticked. The toggled signal comes only on a change, so
    // the starting state has to be set by hand.
    m_markText->setEnabled(false);
    connect(m_mark, &QCheckBox::toggled, m_markText, &QWidget::setEnabled);
    auto *markRow = new QHBoxLayout;
    markRow->addWidget(m_mark);
    markRow->addWidget(m_markText, 1);
    form->addRow(QString(), markRow);

    auto *buttons = new QDialogButtonBox;
    QPushButton *start = buttons->addButton(tr("Start"), QDialogButtonBox::AcceptRole);
    QPushButton *setDefault = buttons->addButton(tr("Set as Default"), QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    start->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(resizeBox);
    layout->addWidget(buttons);

    // The connections come after the first values are set, so filling in the controls above runs
    // none of these handlers. Everything loaded from here on does run them.
    connect(browse, &QPushButton::clicked, this, &OutputOptionsDialog::SelectOutputLocation);
    connect(m_folder, &QLineEdit::editingFinished, this, &OutputOptionsDialog::folderTyped);
    // Start is wired through its own click and the button box's accepted signal is left
    // unconnected. The dialog therefore closes with a result only when StartWatermarking calls
    // accept, and a failed check leaves it open.
    connect(start, &QPushButton::clicked, this, &OutputOptionsDialog::StartWatermarking);
    connect(setDefault, &QPushButton::clicked, this, &OutputOptionsDialog::SetasDefault);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_format, &QComboBox::currentIndexChanged, this, &OutputOptionsDialog::applyRules);
    // The title chosen moves to the top of its pop-up.
    connect(m_format, &QComboBox::activated, this,
            [this](int index) { moveToTop(m_format, index); });
    // The move comes first and leaves the chosen item current, so currentData below still reads
    // the user's choice.
    connect(m_metadata, &QComboBox::activated, this, [this](int index) {
        moveToTop(m_metadata, index);
        m_copyrightWarning->setVisible(m_metadata->currentData().toInt() == ExifExcludeAll);
    });
    connect(m_combine, &QCheckBox::toggled, this, &OutputOptionsDialog::combineToggled);
    connect(m_rename, &QCheckBox::toggled, this, &OutputOptionsDialog::applyRules);
    connect(m_keepJpegData, &QCheckBox::toggled, this, &OutputOptionsDialog::applyRules);
    connect(m_resize, &QCheckBox::toggled, this, &OutputOptionsDialog::applyRules);
    connect(m_mode, &QButtonGroup::idToggled, this, &OutputOptionsDialog::applyRules);
    // Ticking the box makes the height follow the width at once: 50 and 80 become 50 and 50.
    // Unticking changes neither.
    connect(m_aspect, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_percentH->setText(m_percentW->text());
    });
    // Unlike the menu, which inserts at the cursor, the combo box adds its token at the end of the
    // name. It then returns to its prompt, so it works as a button and holds no setting.
    connect(m_renameTokens, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            m_renameFormat->setText(m_renameFormat->text() +
                                    tokenOf(m_renameTokens->itemText(index)));
        m_renameTokens->setCurrentIndex(0);
    });
    for (NumberField *field : {m_percentW, m_percentH})
        connect(field, &NumberField::committed, this, [this, field] { percentEdited(field); });
    for (NumberField *field : {m_absoluteW, m_absoluteH, m_longestSide})
        connect(field, &NumberField::committed, this, [this, field] { absoluteEdited(field); });

    // The last folder chosen, then the stored defaults.
    Preferences preferences;
    const QString last = FileReference::resolve(preferences.lastOutDirectoryData());
    if (!last.isEmpty()) {
        m_folderReference = preferences.lastOutDirectoryData();
        m_folder->setText(last);
    }
    // The record starts out with the values now in the controls, and the file is loaded over it.
    // When there is no file or it fails to load, applySettings is skipped and the constructor's
    // own values stand.
    OutputSettings stored = controls();
    const QString file = outputSettingsFilePath();
    if (!file.isEmpty() && loadOutputSettingsFile(file, stored))
        applySettings(stored, true);
    // Needed for the case without stored defaults, where nothing else has yet set which controls
    // are shown and enabled.
    applyRules();
}

std::optional<OutputOptions> OutputOptionsDialog::runFor(bool metadataPresent)
{
    m_metadataPresent = metadataPresent;
    // Clears the result of an earlier run, so cancelling returns an empty optional and not the
    // options accepted last time.
    m_options.reset();
    exec();
    return m_options;
}

// Takes the texts as they stand, without reading them as numbers. Callers that need tidied numbers
// and a current folder reference run commitNumberFields and folderTyped first, as Start and Set as
// Default do.
OutputSettings OutputOptionsDialog::controls() const
{
    OutputSettings s;
    s.SavePath = m_folder->text();
    s.OutputFolderData = m_folderReference;
    s.OutputFormat = m_format->currentData().toString();
    s.JpegQuality = QString::number(m_quality->value());
    s.Rename = m_rename->isChecked();
    s.RenameFormat = m_renameFormat->text();
    s.Resize = m_resize->isChecked();
    s.PreserveAspect = m_aspect->isChecked();
    s.ResizeMode = m_mode->checkedId();
    s.PercentageW = m_percentW->text();
    s.PercentageH = m_percentH->text();
    s.AbsoluteW = m_absoluteW->text();
    s.AbsoluteH = m_absoluteH->text();
    s.LongestSide = m_longestSide->text();
    s.ExifDataToInclude = m_metadata->currentData().toInt();
    s.DontEnlarge = m_dontEnlarge->isChecked();
    s.CombineToSinglePDF = m_combine->isChecked();
    s.MaintainDirectoryStructure = m_keepStructure->isChecked();
    s.KeepOriginalJpegData = m_keepJpegData->isChecked();
    // An empty text is how the settings say "no mark". Typed text is dropped from the record while
    // the box is off, and a ticked box with no text counts as off too.
    s.InvisibleMark = m_mark->isChecked() ? m_markText->text() : QString();
    return s;
}

void OutputOptionsDialog::applySettings(const OutputSettings &s, bool fromFile)
{
    // The folder is taken from the stored reference, not from SavePath. If the reference no longer
    // resolves, the folder already shown stays.
    const QString resolved = FileReference::resolve(s.OutputFolderData);
    if (!resolved.isEmpty()) {
        m_folderReference = s.OutputFolderData;
        m_folder->setText(resolved);
    }
    int format = m_format->findData(s.OutputFormat);
    // A format word the list does not know gets an item of its own, so saving again writes the
    // same word back. An empty word leaves the current format as it is.
    if (format < 0 && !s.OutputFormat.isEmpty()) {
        m_format->addItem(s.OutputFormat, s.OutputFormat);
        format = m_format->count() - 1;
    }
    if (format >= 0)
        m_format->setCurrentIndex(format);
    m_quality->setValue(int(intValue(s.JpegQuality)));
    m_rename->setChecked(s.Rename);
    m_renameFormat->setText(s.RenameFormat);
    m_resize->setChecked(s.Resize);
    // Has to come before the percentages are set. Ticking this box copies the width into the
    // height, so in the other order a stored 50 by 80 would turn into 50 by 50.
    m_aspect->setChecked(s.PreserveAspect);
    // An id with no button gives null, and the mode chosen before stays. Ticking one button
    // unticks the others, as the group is exclusive.
    if (QAbstractButton *mode = m_mode->button(int(s.ResizeMode)))
        mode->setChecked(true);
    m_percentW->setText(s.PercentageW);
    m_percentH->setText(s.PercentageH);
    m_absoluteW->setText(s.AbsoluteW);
    m_absoluteH->setText(s.AbsoluteH);
    m_longestSide->setText(s.LongestSide);
    const int metadata = m_metadata->findData(int(s.ExifDataToInclude));
    m_metadata->setCurrentIndex(metadata >= 0 ? metadata : 0);
    // For settings read from a file, the warning also depends on whether runFor was told that the
    // photos hold metadata. For settings from elsewhere, Exclude All is enough to show it.
    m_copyrightWarning->setVisible(s.ExifDataToInclude == ExifExcludeAll &&
                                   (!fromFile || m_metadataPresent));
    m_dontEnlarge->setChecked(s.DontEnlarge);
    m_combine->setChecked(s.CombineToSinglePDF);
    // One PDF has no directory structure to keep, so combining wins when a record asks for both.
    // The test is repeated here because combineToggled runs only when the combine box changes; if
    // it was already ticked, nothing else would hold this box off.
    m_keepStructure->setChecked(s.MaintainDirectoryStructure && !s.CombineToSinglePDF);
    m_keepJpegData->setChecked(s.KeepOriginalJpegData);
    // A record without a mark only unticks the box. Text typed earlier stays in the field and is
    // there again when the box is ticked.
    m_mark->setChecked(!s.InvisibleMark.isEmpty());
    if (!s.InvisibleMark.isEmpty())
        m_markText->setText(s.InvisibleMark);
    applyRules();
}

// Works everything out from the current state of the controls and changes no value, so it may run
// at any time and as often as signals ask for it. Controls it hides or disables keep their values,
// and controls still reads them.
void OutputOptionsDialog::applyRules()
{
    const QString format = m_format->currentData().toString();
    // The formats whose encoders take the quality number.
    const bool jpeg = format == QLatin1String("jpg") || format == QLatin1String("webp") ||
                      format == QLatin1String("avif") || format == QLatin1String("jxl") ||
                      format == QLatin1String("heic");
    const bool pdf = format == QLatin1String("pdf");
    m_qualityLabel->setVisible(jpeg);
    m_quality->setVisible(jpeg);
    // Kept JPEG data keeps the source's quantisation tables, so no quality
    // applies; photos of other formats still take it with "same as source".
    m_keepJpegData->setVisible(jpeg || format == kSameAsSourceFormat);
    // The label follows the number, so the two are greyed together. Ticking the keep box with jpg
    // chosen greys both; unticking it brings them back with the same number.
    m_quality->setEnabled(!(jpeg && m_keepJpegData->isChecked()));
    m_qualityLabel->setEnabled(m_quality->isEnabled());
    m_combine->setVisible(pdf);
    m_renameFormat->setEnabled(m_rename->isChecked());
    m_renameTokens->setEnabled(m_rename->isChecked());
    m_renameMacros->setEnabled(m_rename->isChecked());
    // With Resize off, all the size controls are disabled. With it on, only the fields of the
    // chosen mode accept input: for "Longer side" that is the single longest-side field, while the
    // percentage and pixel fields stay grey.
    const bool on = m_resize->isChecked();
    const int mode = m_mode->checkedId();
    for (QAbstractButton *button : m_mode->buttons())
        button->setEnabled(on);
    m_aspect->setEnabled(on);
    m_percentW->setEnabled(on && mode == ResizeByPercentage);
    m_percentH->setEnabled(on && mode == ResizeByPercentage);
    m_absoluteW->setEnabled(on && mode == ResizeToPixels);
    m_absoluteH->setEnabled(on && mode == ResizeToPixels);
    m_longestSide->setEnabled(on && mode == ResizeLongerSide);
    // Applies to the modes that name a target size in pixels, which a small photo may fall short
    // of. A percentage above 100 asks for enlargement outright.
    m_dontEnlarge->setEnabled(on && mode != ResizeByPercentage);
}

void OutputOptionsDialog::moveToTop(QComboBox *box, int index)
{
    // Index 0 is already on top, and an index outside the list has nothing to move.
    if (index <= 0 || index >= box->count())
        return;
    // Taking out the current item makes another one current for a moment. Without the blocker,
    // currentIndexChanged would run applyRules for that passing format. The same item is current
    // at the end, so no rule needs to run again. Choosing the third of A, B, C gives C, A, B.
    const QSignalBlocker blocker(box);
    const QString text = box->itemText(index);
    const QVariant data = box->itemData(index);
    box->removeItem(index);
    box->insertItem(0, text, data);
    box->setCurrentIndex(0);
}

void OutputOptionsDialog::combineToggled(bool on)
{
    // Unticking the combine box later makes this one available again but does not restore its
    // tick.
    if (on)
        m_keepStructure->setChecked(false);
    m_keepStructure->setEnabled(!on);
}

void OutputOptionsDialog::percentEdited(NumberField *field)
{
    // The field accepts a minus sign, and a negative percentage falls back to 100. So "62.5"
    // becomes 62, "-5" becomes 100 and an empty field becomes 0.
    int64_t value = intValue(field->text());
    if (value < 0)
        value = 100;
    field->setText(QString::number(value));
    // The tidied number is copied, not the typed text, so both fields show the same whole
    // percentage whichever one was edited.
    if (m_aspect->isChecked()) {
        QLineEdit *other = field == m_percentW ? m_percentH : m_percentW;
        other->setText(QString::number(value));
    }
}

// A number typed just before a button is pressed may still be waiting for its typing pause to end.
// Committing it here runs percentEdited or absoluteEdited first, so the settings read next hold
// the tidied number and its copied partner.
void OutputOptionsDialog::commitNumberFields()
{
    for (NumberField *field : {m_percentW, m_percentH, m_absoluteW, m_absoluteH, m_longestSide})
        field->commitNow();
}

void OutputOptionsDialog::absoluteEdited(NumberField *field)
{
    // Unlike the percentages, there is no fallback and no link between width and height: "640.5"
    // becomes 640 and an empty field becomes 0.
    field->setText(QString::number(intValue(field->text())));
}

void OutputOptionsDialog::SelectOutputLocation()
{
    Preferences preferences;
    QString start = preferences.lastOutDirectory();
    // A folder that has gone since the last run is not offered; the chooser then gets no starting
    // place from here.
    if (!QFileInfo::exists(start))
        start.clear();
    const QString chosen =
        QFileDialog::getExistingDirectory(this, tr("Choose the Output Folder"), start);
    // An empty path means the chooser was cancelled, and both the folder and the preferences stay
    // as they were.
    if (chosen.isEmpty())
        return;
    const QByteArray reference = FileReference::create(chosen, FileReference::Folder);
    if (!reference.isEmpty()) {
        // The reference is set here because changing the text from code does not emit
        // editingFinished, so folderTyped does not run. The choice goes into the preferences at
        // once, so cancelling the dialog later does not undo it.
        m_folderReference = reference;
        preferences.setLastOutDirectoryData(reference);
    }
    m_folder->setText(chosen);
    preferences.setLastOutDirectory(chosen);
    preferences.sync();
}

void OutputOptionsDialog::folderTyped()
{
    // A typed folder is taken as chosen, the same as one picked in the chooser.
    const QString typed = m_folder->text().trimmed();
    // Runs when editing finishes and again from both saving buttons, so it stops early when the
    // reference already leads to the typed folder. An empty field leaves the reference alone.
    if (typed.isEmpty() || FileReference::resolve(m_folderReference) == typed)
        return;
    const QByteArray reference = FileReference::create(typed, FileReference::Folder);
    if (!reference.isEmpty())
        m_folderReference = reference;
}

void OutputOptionsDialog::StartWatermarking()
{
    // Both calls have to come before controls, which copies the number texts and the folder
    // reference just as they are.
    commitNumberFields();
    folderTyped();
    OutputSettings settings = controls();
    OutputOptions options = settings.toOutputOptions();
    // The run uses the folder as shown in the field, without surrounding spaces, whatever path the
    // conversion from the settings gave.
    options.OutputPath = m_folder->text().trimmed();
    // On failure the dialog stays open for a correction, with no result set and nothing written to
    // the preferences.
    if (const auto failure = CheckOutputOptions(options)) {
        Alerts::warn(this, failure->message, failure->informativeText);
        return;
    }
    // Set before accept, because runFor returns this member as soon as exec ends.
    m_options = options;
    // The folder of this run is offered at the next start, typed or chosen.
    Preferences preferences;
    preferences.setLastOutDirectoryData(m_folderReference);
    preferences.setLastOutDirectory(options.OutputPath);
    preferences.sync();
    accept();
}

void OutputOptionsDialog::SetasDefault()
{
    // Saves the same tidied values that Start would use, to the file the constructor reads the
    // defaults from. The dialog stays open afterwards and no run begins.
    commitNumberFields();
    folderTyped();
    const QString path = outputSettingsFilePath();
    QString error;
    // Having no settings path at all is reported in the same way as a failed write.
    if (!path.isEmpty() && saveOutputSettingsFile(path, controls(), &error))
        Alerts::inform(
            this, QCoreApplication::translate("OutputOptionsDialog", "Output Settings"),
            QCoreApplication::translate("OutputOptionsDialog", "Settings have been saved"));
    else
        Alerts::warn(
            this, QCoreApplication::translate("OutputOptionsDialog", "Output Settings"),
            QCoreApplication::translate("OutputOptionsDialog", "Settings cannot be saved."));
}
