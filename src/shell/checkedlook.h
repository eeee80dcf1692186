#pragma once
// Toggle buttons that show their checked state in the palette's highlight
// colour, so that a chosen style, alignment or position stands out in light
// and dark colour schemes alike (the styles' own sunken look barely differs
// from the raised one on dark palettes).

class QAbstractButton;

namespace CheckedLook {

void apply(QAbstractButton *button);

} // namespace CheckedLook
