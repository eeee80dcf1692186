/*
 * Turns the builder's field texts into numbers and those into an auto-number token, with the last
 * used number read from MacroPreferences.
 */
#include "macros/autonumberbuilder.h"

#include "macros/macropreferences.h"

#include <limits>

int64_t AutoNumberBuilder::FieldValue(const QString &fieldText)
{
    // The flag tells a failed conversion, including a number too large for 64 bits, from a parsed
    // value.
    bool ok = false;
    const qlonglong value = fieldText.trimmed().toLongLong(&ok);
    return ok && value >= 1 ? value : 1;
}

QString AutoNumberBuilder::GenerateAutoMacro(int64_t digits, int64_t start, int64_t increment)
{
    const QString startText = QString::number(start);
    // Four digits and start 1 give 3, hence "###1"; two digits and start 100 give -1, so no "#" is
    // added and the start is never cut.
    const int64_t padding = digits - startText.size();
    QString token = QStringLiteral("<<AUTO:");
    if (padding >= 1)
        token += QString(qsizetype(padding), u'#');
    token += startText + u'+' + QString::number(increment) + QStringLiteral(">>");
    return token;
}

QString AutoNumberBuilder::Label(const QString &token)
{
    return QStringLiteral("Macro Generated:") + token;
}

int64_t AutoNumberBuilder::ContinueLastNumber(bool ticked)
{
    if (!ticked)
        return 1;
    const int64_t last = MacroPreferences::LastAutoNumber().value_or(0);
    return last < std::numeric_limits<int64_t>::max() ? last + 1 : last;
}
