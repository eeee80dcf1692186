#pragma once
// The text part of the watermark editor: the text with its macro menu, the
// font, size and style, alignment, colours, shadow and the text effect.

#include <QWidget>

class ColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
struct Watermark;

class TextSection : public QWidget {
    Q_OBJECT
public:
    TextSection(Watermark &watermark, const QString &photoPath, QWidget *parent = nullptr);

    // Shows the record's values without changing it.
    void load();
    // The grid chose a cell: the alignment follows its column.
    void setAlignmentCode(uint64_t alignment);

    // The special character picked last, which "Insert Again" puts in.
    QString currentSpecialCharacter() const { return m_currentSpecial; }

signals:
    void changed();

private:
    void commit();
    void updateVisibility();
    void setCurrentSpecialCharacter(const QString &character);
    void insertCurrentSpecialCharacter();

    Watermark &m_w;
    bool m_loading = false;
    QPlainTextEdit *m_text;
    QToolButton *m_macros;
    QToolButton *m_insertAgain;
    QString m_currentSpecial;
    QComboBox *m_family;
    QSpinBox *m_size;         // the field with its stepper
    QComboBox *m_sizePresets; // common sizes, in step with the field
    QComboBox *m_sizeType;
    QLabel *m_percentLabel;
    QComboBox *m_reference;
    QToolButton *m_bold;
    QToolButton *m_italic;
    QToolButton *m_underline;
    QToolButton *m_strike;
    QToolButton *m_align[3];
    ColorButton *m_textColor;
    QCheckBox *m_shadow;
    ColorButton *m_shadowColor;
    QComboBox *m_effect;
    QCheckBox *m_seeThrough;
};
