#pragma once
// The QR code part of the watermark editor: the text to encode (with the
// macro menu), the size in pixels or as a share of the photo width, and the
// white or transparent background.

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;
struct Watermark;

class QrSection : public QWidget {
    Q_OBJECT
public:
    QrSection(Watermark &watermark, const QString &photoPath, QWidget *parent = nullptr);

    void load();

signals:
    void changed();

private:
    void commit();

    Watermark &m_w;
    bool m_loading = false;
    QPlainTextEdit *m_text;
    QSpinBox *m_size;
    QComboBox *m_unit;
    QComboBox *m_background;
};
