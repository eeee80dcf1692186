#pragma once
// One entry of the macro catalogue offered by the text and QR code editors.

#include <QString>

struct Macro {
    QString MacroName; // the token inserted, "<<IMGNAME>>"; empty for the auto-number entry
    QString MacroText; // the label shown

    bool operator==(const Macro &other) const
    {
        return MacroName == other.MacroName && MacroText == other.MacroText;
    }
};
