#pragma once
// The "OutputOptions" window shown before every run: output folder, format,
// JPEG quality, renaming, resizing, metadata choice, one combined PDF and the
// folder structure. Its start button checks the options; "Set as Default"
// keeps the controls in "OutputSettings.xml", which fills them at the first
// showing. The window is made once and keeps its controls between runs.

#include "document/outputoptions.h"
#include "document/outputsettingsfile.h"

#include <QDialog>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class NumberField;
class QLineEdit;
class QToolButton;
class QSpinBox;

class OutputOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OutputOptionsDialog(QWidget *parent = nullptr);

    // Shows the window modally; the options of a valid start, or none.
    std::optional<OutputOptions> runFor(bool metadataPresent);

    // The controls as the settings file stores them, and the other way round.
    OutputSettings controls() const;
    void applySettings(const OutputSettings &settings, bool fromFile);
    // Builds the options and checks them; the first failure is shown.
    void StartWatermarking();
    void SetasDefault();

private:
    void SelectOutputLocation();
    void folderTyped();
    void applyRules();
    void percentEdited(NumberField *field);
    void absoluteEdited(NumberField *field);
    // Commits the number fields' pending edits before the values are read.
    void commitNumberFields();
    static void moveToTop(QComboBox *box, int index);
    void combineToggled(bool on);

    bool m_metadataPresent = false;
    std::optional<OutputOptions> m_options;
    QByteArray m_folderReference;

    QLineEdit *m_folder;
    QComboBox *m_format;
    QLabel *m_qualityLabel;
    QSpinBox *m_quality;
    QCheckBox *m_combine;
    QCheckBox *m_keepJpegData = nullptr;
    QCheckBox *m_keepStructure;
    // The invisible mark: on or off, and its text.
    QCheckBox *m_mark = nullptr;
    QLineEdit *m_markText = nullptr;
    QCheckBox *m_rename;
    QLineEdit *m_renameFormat;
    QComboBox *m_renameTokens;
    QToolButton *m_renameMacros;
    QCheckBox *m_resize;
    QButtonGroup *m_mode;
    NumberField *m_percentW;
    NumberField *m_percentH;
    NumberField *m_absoluteW;
    NumberField *m_absoluteH;
    NumberField *m_longestSide;
    QCheckBox *m_aspect;
    QCheckBox *m_dontEnlarge;
    QComboBox *m_metadata;
    QLabel *m_copyrightWarning;
};
