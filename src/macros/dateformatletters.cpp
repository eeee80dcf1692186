#include "macros/dateformatletters.h"

QString GetDateFormatFromMacro(const QString &format)
{
    // "mn" and "dn" hold the long forms while the short ones are replaced, so
    // that "MM" is not caught by the rule for "M". The upper-casing guarantees
    // that no lower-case place holder comes from the user's text.
    struct Rule {
        const char *from;
        const char *to;
    };
    static constexpr Rule rules[] = {
        {"Y", "yyyy"}, {"MM", "mn"},   {"M", "MM"}, {"mn", "MMMM"}, {"DD", "dn"},
        {"D", "dd"},   {"dn", "EEEE"}, {"N", "mm"}, {"S", "ss"},    {"H", "HH"},
    };
    QString pattern = format.toUpper();
    for (const Rule &rule : rules)
        pattern.replace(QLatin1String(rule.from), QLatin1String(rule.to));
    return pattern;
}
