#pragma once
// A grid of special characters (©, ®, °, ...) to put into watermark text; the
// character clicked comes back through `chosen`.

#include <QMenu>

class SpecialCharacterMenu : public QMenu {
    Q_OBJECT
public:
    explicit SpecialCharacterMenu(QWidget *parent = nullptr);

signals:
    void chosen(const QString &character);
};
