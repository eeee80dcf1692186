#include "macros/dateformatter.h"

#include <QHash>
#include <QLocale>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unordered_map>

namespace {

icu::UnicodeString ToIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString FromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString IcuLocaleName()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("en_US_POSIX");
    return locale.name();
}

// ICU formatters are not safe to share between threads and cost far more to
// build than to use, so each thread keeps the few it has used.
class FormatterCache {
public:
    icu::DateFormat *Get(const QString &localeName, const QString &pattern, bool shortStyle,
                         bool wallClock)
    {
        const QString key =
            localeName + (shortStyle ? u'S' : u'P') + (wallClock ? u'W' : u'L') + pattern;
        auto it = formatters_.find(key);
        if (it != formatters_.end())
            return it->second.get();
        if (formatters_.size() > 64)
            formatters_.clear();
        const icu::Locale locale(localeName.toLatin1().constData());
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateFormat> formatter;
        if (shortStyle) {
            formatter.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
        } else {
            formatter = std::make_unique<icu::SimpleDateFormat>(ToIcu(pattern), locale, status);
            if (U_FAILURE(status))
                formatter.reset();
        }
        // A wall-clock reading is kept as UTC and printed as UTC, so that no
        // zone rule of this machine shifts or drops it.
        if (formatter && wallClock)
            formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
        icu::DateFormat *raw = formatter.get();
        formatters_.emplace(key, std::move(formatter));
        return raw;
    }

private:
    std::unordered_map<QString, std::unique_ptr<icu::DateFormat>> formatters_;
};

QString Format(const QDateTime &date, const QString &pattern, bool shortStyle)
{
    if (!date.isValid())
        return QString();
    thread_local FormatterCache cache;
    const bool wallClock = date.timeSpec() == Qt::UTC;
    icu::DateFormat *formatter = cache.Get(IcuLocaleName(), pattern, shortStyle, wallClock);
    if (!formatter)
        return QString();
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    formatter->format(static_cast<UDate>(date.toMSecsSinceEpoch()), result,
                      static_cast<icu::FieldPositionIterator *>(nullptr), status);
    if (U_FAILURE(status))
        return QString();
    return FromIcu(result);
}

} // namespace

QString FormatShortDate(const QDateTime &date)
{
    return Format(date, QString(), true);
}

QString FormatDateWithPattern(const QDateTime &date, const QString &pattern)
{
    return Format(date, pattern, false);
}

std::optional<QDateTime> ParseExifDateTime(const QString &text)
{
    // An EXIF date-time is a camera's wall-clock reading with no zone: read in
    // the local zone, the hour a daylight-saving change skips would not exist.
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(u' ');
    if (space < 0)
        return std::nullopt;
    const QDate day = QDate::fromString(trimmed.left(space), QStringLiteral("yyyy:MM:dd"));
    const QTime time = QTime::fromString(trimmed.mid(space + 1), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

std::optional<QDateTime> ParseIptcDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        return std::nullopt;
    return date.startOfDay(Qt::UTC);
}
