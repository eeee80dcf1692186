#pragma once
// The logo part of the watermark editor: the logo file, its size
// (proportional to the photo or absolute), a colour made transparent and the
// greyscale option.

#include <QWidget>

class ColorButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
struct Watermark;

class ImageSection : public QWidget {
    Q_OBJECT
public:
    // `photoWidth` is the pixel width of the selected photo.
    ImageSection(Watermark &watermark, int photoWidth, QWidget *parent = nullptr);

    void load();

signals:
    void changed();

private:
    void browse();
    void pathTyped();
    void takeLogo(const QString &path);
    void resizeSwitched(bool kindChanged);
    void percentEdited(int value);
    void absoluteEdited(bool widthEdited);
    void applyEnabling();

    Watermark &m_w;
    int m_photoWidth;
    bool m_loading = false;
    QLineEdit *m_path;
    QCheckBox *m_resize;
    QRadioButton *m_proportional;
    QRadioButton *m_absolute;
    QSpinBox *m_percent;
    QComboBox *m_reference;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QCheckBox *m_keepAspect;
    QCheckBox *m_transparent;
    ColorButton *m_transparentColor;
    QCheckBox *m_greyscale;
};
