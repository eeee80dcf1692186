#pragma once
// The macro insertion menu of the text and QR code editors: the built-in
// macros and the photo's EXIF and IPTC keys from the macro catalogue. Choosing
// an entry that needs a builder (auto numbers, dates) asks for its settings
// first; the token to insert comes back through `chosen`.

#include "macros/macrocatalogue.h"

#include <QMenu>

class MacroMenu : public QMenu {
    Q_OBJECT
public:
    MacroMenu(const QString &photoPath, QWidget *parent = nullptr);

signals:
    void chosen(const QString &token);

private:
    void choose(int row);
    QString buildAutoNumber();
    QString buildDate(const QString &token);

    MacroCatalogue m_catalogue;
};
