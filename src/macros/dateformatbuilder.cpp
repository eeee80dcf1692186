/*
 * Supplies the date format builder with its starting format, preview, legend and finished token.
 * Formats are kept in macro letters and translated to Unicode patterns only for display, while the
 * last format is shared through MacroPreferences.
 */
#include "macros/dateformatbuilder.h"

#include "macros/dateformatletters.h"
#include "macros/dateformatter.h"
#include "macros/macropreferences.h"

QString DateFormatBuilder::InitialFormat()
{
    return MacroPreferences::LastDateFormat().value_or(QStringLiteral("Y-M-D H:N:S"));
}

QString DateFormatBuilder::Preview(const QString &format, const QDateTime &now)
{
    // The letters must be translated first, because the formatter reads Unicode patterns, where
    // for instance "N" does not mean minutes.
    return FormatDateWithPattern(now, GetDateFormatFromMacro(format));
}

QList<DateLegendEntry> DateFormatBuilder::Legend(const QDateTime &now)
{
    // Each pair holds the macro letters shown to the user and the Unicode pattern they stand for.
    // The pairs must agree with the rules in GetDateFormatFromMacro, or the legend would promise
    // something the preview does not print.
    static const char *const letters[][2] = {
        {"Y", "yyyy"},  {"M", "MM"}, {"MM", "MMMM"}, {"D", "dd"},
        {"DD", "EEEE"}, {"H", "HH"}, {"N", "mm"},    {"S", "ss"},
    };
    QList<DateLegendEntry> legend;
    for (const auto &entry : letters) {
        const QString name = QString::fromLatin1(entry[0]);
        legend.append({name, name + QStringLiteral(" : ") +
                                 FormatDateWithPattern(now, QString::fromLatin1(entry[1]))});
    }
    return legend;
}

QString DateFormatBuilder::TokenWithFormat(const QString &token, const QString &format)
{
    // Works on a copy because replace changes the string in place.
    return QString(token).replace(QLatin1String(">>"),
                                  QStringLiteral("[") + format + QStringLiteral("]>>"));
}

void DateFormatBuilder::RememberFormat(const QString &format)
{
    MacroPreferences::SetLastDateFormat(format);
}
