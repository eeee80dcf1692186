#include "macros/macroexpansion.h"

// Placeholder until the expansion lands: text passes through unchanged.
QString ParseMacros(const QString &text, const MacroContext &)
{
    return text;
}
