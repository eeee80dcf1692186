/*
 * Binds the text controls of the editor to one Watermark record held by reference. load() copies
 * the record into the controls, and commit() copies all controls back and emits changed() whenever
 * the user alters one of them. Both share m_loading: while it is set, the signals that the
 * controls send on being filled do not reach the record. Inserted macros and symbols go through
 * the text field, so they are committed by its textChanged like typed text.
 */
#include "textsection.h"

#include "checkedlook.h"
#include "colorbutton.h"
#include "document/watermark.h"
#include "editorrules.h"
#include "macromenu.h"
#include "presetpopup.h"
#include "specialcharactermenu.h"
#include "specialcharacterwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

namespace {

// Makes a checkable button without a parent; the layout it is later added to hands it to the
// section.
QToolButton *toggle(const QString &text, const QString &tip)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setToolTip(tip);
    // The letter on the button is no name to be read out.
    button->setAccessibleName(tip);
    button->setCheckable(true);
    CheckedLook::apply(button);
    return button;
}

} // namespace

// Builds the controls, fills their lists, connects them to commit() and only then loads the
// record. The record is kept by reference, so it must outlive this section.
TextSection::TextSection(Watermark &watermark, const QString &photoPath, QWidget *parent)
    : QWidget(parent), m_w(watermark), m_text(new QPlainTextEdit), m_macros(new QToolButton),
      m_insertAgain(new QToolButton), m_family(new QComboBox), m_size(new QSpinBox),
      m_sizePresets(new QComboBox), m_sizeType(new QComboBox),
      m_percentLabel(new QLabel(QStringLiteral("%"))), m_reference(new QComboBox),
      m_bold(toggle(QStringLiteral("B"), tr("Bold"))),
      m_italic(toggle(QStringLiteral("I"), tr("Italic"))),
      m_underline(toggle(QStringLiteral("U"), tr("Underline"))),
      m_strike(toggle(QStringLiteral("S"), tr("Strikethrough"))), m_textColor(new ColorButton),
      m_shadow(new QCheckBox(tr("Shadow"))), m_shadowColor(new ColorButton),
      m_effect(new QComboBox), m_seeThrough(new QCheckBox(tr("See-through")))
{
    m_text->setObjectName(QStringLiteral("text"));
    // Tab moves on to the next control; a watermark has no use for tabs.
    m_text->setTabChangesFocus(true);
    m_text->setPlaceholderText(tr("Watermark text"));
    m_text->setMaximumHeight(90);
    m_macros->setText(tr("Insert Macro"));
    m_macros->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new MacroMenu(photoPath, this);
    m_macros->setMenu(menu);
    // insertPlainText() replaces a selection or inserts at the cursor, and the textChanged it
    // causes commits the record. Focus goes back to the text so that typing can carry on.
    connect(menu, &MacroMenu::chosen, this, [this](const QString &token) {
        m_text->insertPlainText(token);
        m_text->setFocus();
    });
    auto *symbols = new QToolButton;
    symbols->setText(tr("Insert Symbol"));
    symbols->setPopupMode(QToolButton::InstantPopup);
    auto *symbolMenu = new SpecialCharacterMenu(this);
    symbols->setMenu(symbolMenu);
    connect(symbolMenu, &SpecialCharacterMenu::chosen, this, [this](const QString &character) {
        setCurrentSpecialCharacter(character);
        insertCurrentSpecialCharacter();
    });
    symbolMenu->addSeparator();
    symbolMenu->addAction(tr("More Characters..."), this, [this] {
        SpecialCharacterWindow window(this);
        window.SetSpecialCharacter(m_currentSpecial);
        window.exec();
        // An empty choice keeps the character picked before, and with it the state of "Insert
        // Again".
        if (!window.chosen().isEmpty())
            setCurrentSpecialCharacter(window.chosen());
    });
    // Puts the character picked last in again, without opening the grid.
    m_insertAgain->setObjectName(QStringLiteral("insertSpecialAgain"));
    m_insertAgain->setEnabled(false);
    m_insertAgain->setText(tr("Insert Again"));
    connect(m_insertAgain, &QToolButton::clicked, this,
            &TextSection::insertCurrentSpecialCharacter);

    // Sorted without regard to case, so that a family with a lower-case name does not land after
    // all the capitalised ones.
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_family->addItems(families);
    // load() clamps to the same limits; change both together.
    m_size->setRange(1, 1000);
    m_size->setObjectName(QStringLiteral("fontSize"));
    m_sizePresets->setObjectName(QStringLiteral("fontSizePresets"));
    // The blank entry carries 0, which is below the field's minimum of 1 and so stands for no real
    // size.
    m_sizePresets->addItem(QString(), 0);
    for (int size : {4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 24, 28, 36, 48, 60, 72, 96, 144})
        m_sizePresets->addItem(QString::number(size), size);
    // The order counts: load(), commit() and updateVisibility() all take index 0 as proportional
    // and index 1 as fixed.
    m_sizeType->addItems({tr("Proportional"), tr("Fixed")});
    // The words are what the settings file stores; the labels are translated.
    m_reference->addItem(tr("Width"), QStringLiteral("Width"));
    m_reference->addItem(tr("Height"), QStringLiteral("Height"));
    m_reference->addItem(tr("Longer Side"), QStringLiteral("Longer Side"));
    // commit() stores the item's data, not its index, so Emboss is written as 3 although it is the
    // second entry. updateVisibility() tests for the same 3.
    m_effect->addItem(tr("None"), 0);
    m_effect->addItem(tr("Emboss"), 3);

    auto *styles = new QHBoxLayout;
    for (QToolButton *button : {m_bold, m_italic, m_underline, m_strike})
        styles->addWidget(button);
    styles->addSpacing(12);
    // A button group is exclusive by default, so checking one alignment unchecks the others. The
    // ids 0 to 2 are the segment numbers that EditorRules converts to and from alignment codes.
    auto *alignGroup = new QButtonGroup(this);
    const QString alignNames[3] = {tr("Left"), tr("Centre"), tr("Right")};
    const QString alignTips[3] = {tr("Align left"), tr("Align centre"), tr("Align right")};
    for (int i = 0; i < 3; ++i) {
        m_align[i] = toggle(alignNames[i], alignTips[i]);
        alignGroup->addButton(m_align[i], i);
        styles->addWidget(m_align[i]);
    }
    styles->addStretch();

    // Names that say what each control sets: a row's label or a neighbouring
    // "%" would name them all alike.
    m_text->setAccessibleName(tr("Watermark text"));
    m_size->setAccessibleName(tr("Font size"));
    m_sizePresets->setAccessibleName(tr("Font size presets"));
    m_sizeType->setAccessibleName(tr("Font size kind"));
    m_reference->setAccessibleName(tr("Font size proportional to"));
    m_textColor->setAccessibleName(tr("Text colour"));
    m_shadowColor->setAccessibleName(tr("Shadow colour"));
    m_effect->setAccessibleName(tr("Text effect"));

    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(m_sizePresets);
    sizeRow->addWidget(m_percentLabel);
    sizeRow->addWidget(m_sizeType);
    sizeRow->addWidget(m_reference);
    sizeRow->addStretch();

    auto *colours = new QHBoxLayout;
    colours->addWidget(new QLabel(tr("Text colour")));
    colours->addWidget(m_textColor);
    colours->addSpacing(12);
    colours->addWidget(m_shadow);
    colours->addWidget(m_shadowColor);
    colours->addStretch();

    auto *effectRow = new QHBoxLayout;
    effectRow->addWidget(m_effect);
    effectRow->addWidget(m_seeThrough);
    effectRow->addStretch();

    auto *inserts = new QHBoxLayout;
    inserts->addWidget(m_macros);
    inserts->addWidget(symbols);
    inserts->addWidget(m_insertAgain);
    inserts->addStretch();
    auto *textRow = new QVBoxLayout;
    textRow->addWidget(m_text);
    textRow->addLayout(inserts);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Text:"), textRow);
    form->addRow(tr("Font:"), m_family);
    form->addRow(tr("Size:"), sizeRow);
    form->addRow(tr("Style:"), styles);
    form->addRow(tr("Colours:"), colours);
    form->addRow(tr("Text effect:"), effectRow);

    // Connected only after the lists are filled. Adding the first item to an empty combo box
    // selects it and sends a signal, and a commit at that point would overwrite the record with
    // the controls' starting values.
    connect(m_text, &QPlainTextEdit::textChanged, this, &TextSection::commit);
    connect(m_family, &QComboBox::currentTextChanged, this, &TextSection::commit);
    PresetPopUp::follow(m_size, m_sizePresets);
    connect(m_size, &QSpinBox::valueChanged, this, &TextSection::commit);
    connect(m_sizeType, &QComboBox::currentIndexChanged, this, &TextSection::commit);
    connect(m_reference, &QComboBox::currentIndexChanged, this, &TextSection::commit);
    for (QToolButton *button : {m_bold, m_italic, m_underline, m_strike})
        connect(button, &QToolButton::toggled, this, &TextSection::commit);
    // Switching the alignment toggles two buttons, the old one off and the new one on. Reacting to
    // the one turned on gives one commit for each switch.
    connect(alignGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            commit();
    });
    connect(m_textColor, &ColorButton::colorChosen, this, &TextSection::commit);
    connect(m_shadow, &QCheckBox::toggled, this, &TextSection::commit);
    connect(m_shadowColor, &ColorButton::colorChosen, this, &TextSection::commit);
    connect(m_effect, &QComboBox::currentIndexChanged, this, &TextSection::commit);
    connect(m_seeThrough, &QCheckBox::toggled, this, &TextSection::commit);
    load();
}

// Keeps the character for "Insert Again" and shows it on the button, for example "Insert © Again".
// An empty string disables the button and restores its plain label.
void TextSection::setCurrentSpecialCharacter(const QString &character)
{
    m_currentSpecial = character;
    m_insertAgain->setEnabled(!character.isEmpty());
    m_insertAgain->setText(character.isEmpty() ? tr("Insert Again")
                                               : tr("Insert %1 Again").arg(character));
}

void TextSection::insertCurrentSpecialCharacter()
{
    if (m_currentSpecial.isEmpty())
        return;
    m_text->insertPlainText(m_currentSpecial);
    m_text->setFocus();
}

// Fills the controls from the record with m_loading set, so that commit() returns at once for each
// signal on the way. Without that, the first control filled would write the old values of the
// others over the record. No changed() is emitted.
void TextSection::load()
{
    m_loading = true;
    m_text->setPlainText(m_w.Text.value_or(QString()));
    // MatchFixedString compares without regard to case, so a record with "arial" finds "Arial".
    const int family = m_family->findText(m_w.FontFamily, Qt::MatchFixedString);
    if (family >= 0) {
        m_family->setCurrentIndex(family);
    } else if (!m_w.FontFamily.isEmpty()) {
        // A font that is not installed stays the record's choice.
        m_family->insertItem(0, m_w.FontFamily);
        // commit() takes the family from the current entry, so the missing font has to be in the
        // list and selected, or the next edit of any control would replace it.
        m_family->setCurrentIndex(0);
    }
    // Clamped while still 64 bits wide, before the conversion to int could change the value. A
    // stored 5000 shows as 1000 and a 0 as 1; the record keeps its own number until the next
    // commit.
    m_size->setValue(int(std::clamp<int64_t>(m_w.FontSize, 1, 1000)));
    PresetPopUp::showFieldValue(m_size, m_sizePresets);
    m_sizeType->setCurrentIndex(m_w.IsRelative ? 0 : 1);
    const int reference = m_reference->findData(m_w.FontRelativeSize);
    // A word that is not in the list shows as entry 1, Height.
    m_reference->setCurrentIndex(reference >= 0 ? reference : 1);
    m_bold->setChecked(m_w.FontBold);
    m_italic->setChecked(m_w.FontItalic);
    m_underline->setChecked(m_w.FontUnderline);
    m_strike->setChecked(m_w.FontStrikethrough);
    m_align[EditorRules::segmentForAlignment(m_w.Alignment)]->setChecked(true);
    m_textColor->setColor(m_w.TextColor);
    m_shadow->setChecked(m_w.Shadow);
    m_shadowColor->setColor(m_w.ShadowColor);
    m_effect->setCurrentIndex(m_w.TextEffect == 0 ? 0 : 1);
    m_seeThrough->setChecked(m_w.UseTransparentColor);
    m_loading = false;
    // The calls to commit() were held back above, so the dependent controls have to be brought up
    // to date here.
    updateVisibility();
}

// Stores the code exactly as given and only moves the buttons to match. m_loading keeps commit()
// from running, which would put the segment's own code from alignmentForSegment() in its place.
// changed() is not emitted, so the caller has to refresh whatever depends on the record.
void TextSection::setAlignmentCode(uint64_t alignment)
{
    m_w.Alignment = alignment;
    m_loading = true;
    m_align[EditorRules::segmentForAlignment(alignment)]->setChecked(true);
    m_loading = false;
}

// Shows the percent sign and the reference side for proportional sizes only, and the see-through
// box for Emboss only. Hiding does not clear a control: commit() still stores its value, so the
// choice is back when the control is shown again.
void TextSection::updateVisibility()
{
    const bool relative = m_sizeType->currentIndex() == 0;
    m_percentLabel->setVisible(relative);
    m_reference->setVisible(relative);
    m_seeThrough->setVisible(m_effect->currentData().toInt() == 3);
}

// Writes every control back, not just the one that changed, so all of them must hold the record's
// values before it may run; load() sees to that.
void TextSection::commit()
{
    if (m_loading)
        return;
    // Text is optional in the record. After a commit it always holds a value, an empty string if
    // the field is empty.
    m_w.Text = m_text->toPlainText();
    m_w.FontFamily = m_family->currentText();
    m_w.FontSize = m_size->value();
    m_w.IsRelative = m_sizeType->currentIndex() == 0;
    m_w.FontRelativeSize = m_reference->currentData().toString();
    m_w.FontBold = m_bold->isChecked();
    m_w.FontItalic = m_italic->isChecked();
    m_w.FontUnderline = m_underline->isChecked();
    m_w.FontStrikethrough = m_strike->isChecked();
    // Alignment is assigned only for a checked button; with none checked the record keeps its
    // code.
    for (int i = 0; i < 3; ++i)
        if (m_align[i]->isChecked())
            m_w.Alignment = EditorRules::alignmentForSegment(i);
    m_w.TextColor = m_textColor->color();
    m_w.Shadow = m_shadow->isChecked();
    m_w.ShadowColor = m_shadowColor->color();
    m_w.TextEffect = m_effect->currentData().toInt();
    m_w.UseTransparentColor = m_seeThrough->isChecked();
    // Done before the signal, so that listeners find the record complete and the controls in their
    // final state.
    updateVisibility();
    emit changed();
}
