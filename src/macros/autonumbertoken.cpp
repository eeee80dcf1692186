/*
 * Parse splits an auto-number token into start, step and width; NumberForRow then computes a row's
 * number and TextForRow pads it. Numbers too large for 64 bits stop at the maximum instead of
 * wrapping.
 */
#include "macros/autonumbertoken.h"

#include "macros/adjustlength.h"

#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The leading decimal integer of the text, 0 without digits; saturates
// instead of overflowing on absurdly long digit runs.
int64_t LeadingNumber(const QString &text)
{
    int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. The form is exact: value *
        // 10 + digit still fits whenever this check passes.
        if (value > (kMax - digit) / 10)
            return kMax;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

AutoNumberToken AutoNumberToken::Parse(const QString &token)
{
    static const QString suffix = QStringLiteral(">>");
    static const qsizetype prefixLength = QStringLiteral("<<AUTO:").size();

    AutoNumberToken result;
    // Without a "+", only the closing ">>" has to be cut from the template, and the step keeps its
    // default of 1.
    QString stepPart = suffix;
    const qsizetype plus = token.indexOf(u'+');
    if (plus >= 0) {
        stepPart = token.mid(plus + 1).remove(u'+');
        result.step = LeadingNumber(QString(stepPart).remove(suffix));
    }
    QString templ = token.mid(prefixLength);
    // For "<<AUTO:##5+10>>" this cuts "10>>" from "##5+10>>"; the next steps give "##5" and then
    // "005", so width is 3 and start is 5.
    templ.remove(stepPart);
    templ.remove(u'+');
    templ.replace(u'#', u'0');
    result.width = templ.size();
    result.start = LeadingNumber(templ);
    return result;
}

int64_t AutoNumberToken::NumberForRow(int64_t row) const
{
    int64_t offset = 0;
    int64_t number = 0;
    // Start 5 and step 10 give 25 for row 2, which width 3 prints as "025".
    if (__builtin_mul_overflow(step, row, &offset) ||
        __builtin_add_overflow(start, offset, &number))
        return kMax;
    return number;
}

QString AutoNumberToken::TextForRow(int64_t row) const
{
    return AdjustLength(QString::number(NumberForRow(row)), width);
}
