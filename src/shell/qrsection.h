#pragma once
// The QR code part of the watermark editor: the text to encode (with the
// macro menu), the size in pixels or as a share of the photo width, and the
// white or transparent background.

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QLabel;
class QSpinBox;
struct Watermark;

class QrSection : public QWidget {
    Q_OBJECT
public:
    QrSection(Watermark &watermark, const QString &photoPath, int photoWidth = 0,
              QWidget *parent = nullptr);

    void load();

signals:
    void changed();

private:
    void commit();
    void showScanWarning();

    Watermark &m_w;
    bool m_loading = false;
    QPlainTextEdit *m_text;
    QSpinBox *m_size;
    QLabel *m_tooSmall;
    int m_photoWidth;
    QComboBox *m_unit;
    QComboBox *m_background;
};
