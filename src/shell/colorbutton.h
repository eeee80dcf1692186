#pragma once
// A button that shows a colour and lets the user pick another, alpha
// included.

#include <QColor>
#include <QPushButton>

class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Shows `color` without announcing a change.
    void setColor(const QColor &color);

signals:
    void colorChosen(const QColor &color);

private:
    void choose();
    void refresh();

    QColor m_color = Qt::black;
};
