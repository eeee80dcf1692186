/*
 * Expands the macros of one watermark text in a fixed sequence: plain tokens, dates with a
 * bracketed format, auto numbers, then EXIF and IPTC tokens. ParseMacros passes a growing result
 * string through these stages. Formatted dates and auto numbers are looked up in the original text
 * and replaced in the result, while metadata tokens are looked up in the result itself. The stages
 * share one PhotoFacts, which reads file dates, header size, resolution and properties on first
 * request and keeps them until the call ends. The one lasting effect is the stored auto number,
 * written when a batch run reaches its last row.
 */
#include "macros/macroexpansion.h"

#include "macros/autonumbertoken.h"
#include "macros/dateformatletters.h"
#include "macros/dateformatter.h"
#include "macros/macropreferences.h"
#include "macros/metadatavalue.h"
#include "macros/photometadatacache.h"
#include "macros/photoorientation.h"
#include "macros/photoproperties.h"
#include "macros/photoresolution.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

QRegularExpression CaseInsensitive(const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

// Each part after the colon may be empty, so "<<AUTO:>>" matches as well as "<<AUTO:###5+2>>".
// There is no capture group because the whole token goes to AutoNumberToken::Parse.
const QRegularExpression &AutoNumberPattern()
{
    static const QRegularExpression pattern = CaseInsensitive(R"(<<AUTO:#*\d*\+*\d*>>)");
    return pattern;
}

// The lazy group ends at the first ">>". A greedy one would take "<<EXIF:Make>> <<EXIF:Model>>" as
// a single token with a meaningless key.
const QRegularExpression &ExifPattern()
{
    static const QRegularExpression pattern = CaseInsensitive(R"(<<EXIF:(.*?)>>)");
    return pattern;
}

const QRegularExpression &IptcPattern()
{
    static const QRegularExpression pattern = CaseInsensitive(R"(<<IPTC:(.*?)>>)");
    return pattern;
}

const QRegularExpression &BracketedFormatPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[(.*?)\])"));
    return pattern;
}

// Everything the tokens of one text may need from the photo's file, read the
// first time a token asks for it.
class PhotoFacts {
public:
    explicit PhotoFacts(const MacroContext &context) : context_(context) {}

    QDateTime Now() const
    {
        return context_.now.isValid() ? context_.now : QDateTime::currentDateTime();
    }

    // The file's birth time where the file system records one, else its
    // modification time.
    QDateTime Created()
    {
        ReadDates();
        return created_;
    }

    QDateTime Modified()
    {
        ReadDates();
        return modified_;
    }

    QSize PixelSize()
    {
        // A valid size from the caller wins and the file is not opened. The default QSize is
        // invalid, so leaving the field unset leads to the header read.
        if (context_.pixelSize.isValid())
            return context_.pixelSize;
        if (!headerSize_) {
            QImageReader reader(context_.photoPath);
            QSize size = reader.size();
            if (uprightTransformation(reader).testFlag(QImageIOHandler::TransformationRotate90))
                size.transpose();
            // An unreadable header is stored as 0 x 0, so the optional counts as filled and the
            // file is not tried again for the next token. The size tokens then print "0".
            headerSize_ = size.isValid() ? size : QSize(0, 0);
        }
        return *headerSize_;
    }

    QSizeF Dpi()
    {
        if (!dpi_)
            dpi_ = PhotoResolution(context_.photoPath);
        return *dpi_;
    }

    const QVariantMap &Properties()
    {
        if (!properties_)
            properties_ = PhotoProperties(context_.photoPath);
        return *properties_;
    }

private:
    void ReadDates()
    {
        if (datesRead_)
            return;
        // Set before the existence check, so a missing file is looked up once. Both dates then
        // stay invalid, and their tokens become empty text.
        datesRead_ = true;
        const QFileInfo info(context_.photoPath);
        if (!info.exists())
            return;
        modified_ = info.lastModified();
        const QDateTime birth = info.birthTime();
        created_ = birth.isValid() ? birth : modified_;
    }

    // Held by reference, so the context must outlive this object. ParseMacros ensures that by
    // keeping the object local to the call.
    const MacroContext &context_;
    bool datesRead_ = false;
    QDateTime created_;
    QDateTime modified_;
    std::optional<QSize> headerSize_;
    std::optional<QSizeF> dpi_;
    std::optional<QVariantMap> properties_;
};

QString ShortDate(const QDateTime &date)
{
    return date.isValid() ? FormatShortDate(date) : QString();
}

// Pixels per inch from the pixel count and the size in points; the file's
// stated resolution when the caller gave no size in points.
QString DpiText(int pixels, qreal points, qreal fileDpi)
{
    // Example: 1000 pixels across 700 points give 1000 * 72 / 700 = 102.86, printed as "103"
    // because the result is rounded up. A zero or negative size in points, as in a default QSizeF,
    // selects the file's resolution.
    const double dpi = points > 0.0 ? double(pixels) * 72.0 / double(points) : fileDpi;
    // Single precision first, so that 299.99999997 does not round up to 301.
    const float rounded = std::ceil(static_cast<float>(dpi));
    return QString::asprintf("%.f", double(rounded));
}

void ReplacePlainTokens(QString &result, const MacroContext &context, PhotoFacts &facts)
{
    // Only the name, folder and path tokens use the shown path. Dates, size and metadata are still
    // read from photoPath.
    const QString &shown = context.shownPath.isEmpty() ? context.photoPath : context.shownPath;
    const QFileInfo file(shown);
    result.replace(QLatin1String("<<IMGNAME>>"), file.completeBaseName());
    result.replace(QLatin1String("<<IMGNAMEEXT>>"), file.fileName());
    // The folder is the path up to its last separator: removing the file name
    // wherever it occurs would also cut it out of a folder called the same.
    const qsizetype separator = shown.lastIndexOf(u'/');
    // Keeps the trailing separator: "/a/b/c.jpg" gives "/a/b/". Without a separator the index is
    // -1, so left(0) yields empty text.
    result.replace(QLatin1String("<<FOLDER>>"), shown.left(separator + 1));
    result.replace(QLatin1String("<<FULLPATH>>"), shown);

    // The argument of replace is evaluated even when nothing matches, so this check, like those
    // below, keeps a text without the token from touching the file.
    if (result.contains(QLatin1String("<<CREATEDATE>>")))
        result.replace(QLatin1String("<<CREATEDATE>>"), ShortDate(facts.Created()));
    if (result.contains(QLatin1String("<<MODDATE>>")))
        result.replace(QLatin1String("<<MODDATE>>"), ShortDate(facts.Modified()));
    if (result.contains(QLatin1String("<<TODAYDATE>>")))
        result.replace(QLatin1String("<<TODAYDATE>>"), ShortDate(facts.Now()));

    if (result.contains(QLatin1String("<<PHOTOWIDTH>>")))
        result.replace(QLatin1String("<<PHOTOWIDTH>>"), QString::number(facts.PixelSize().width()));
    if (result.contains(QLatin1String("<<PHOTOHEIGHT>>")))
        result.replace(QLatin1String("<<PHOTOHEIGHT>>"),
                       QString::number(facts.PixelSize().height()));
    if (result.contains(QLatin1String("<<PHOTODPIX>>")))
        result.replace(
            QLatin1String("<<PHOTODPIX>>"),
            DpiText(facts.PixelSize().width(), context.pointSize.width(), facts.Dpi().width()));
    if (result.contains(QLatin1String("<<PHOTODPIY>>")))
        result.replace(
            QLatin1String("<<PHOTODPIY>>"),
            DpiText(facts.PixelSize().height(), context.pointSize.height(), facts.Dpi().height()));
}

enum class DateSource { Today, Created, Modified };

// Tokens are taken from the original text, so one that occurs only in a file name inserted by the
// previous stage is not picked up here.
void ReplaceFormattedDates(QString &result, const QString &original, PhotoFacts &facts)
{
    struct Kind {
        DateSource source;
        const char *prefix;
        const char *pattern;
    };
    static const Kind kinds[] = {
        {DateSource::Today, "<<TODAYDATE[", R"(<<TODAYDATE\[(.*?)\]>>)"},
        {DateSource::Created, "<<CREATEDATE[", R"(<<CREATEDATE\[(.*?)\]>>)"},
        {DateSource::Modified, "<<MODDATE[", R"(<<MODDATE\[(.*?)\]>>)"},
    };
    // Parallel to the kinds array: index k must mean the same date in both, and the loop bound
    // must follow if a kind is added.
    static const QRegularExpression patterns[] = {
        CaseInsensitive(kinds[0].pattern),
        CaseInsensitive(kinds[1].pattern),
        CaseInsensitive(kinds[2].pattern),
    };
    for (int k = 0; k < 3; ++k) {
        const QString prefix = QString::fromLatin1(kinds[k].prefix);
        auto matches = patterns[k].globalMatch(original);
        while (matches.hasNext()) {
            const QString token = matches.next().captured(0);
            // Tokens are found in any letter case, so their frame is removed
            // in any case too.
            QString format = token;
            format.remove(prefix, Qt::CaseInsensitive);
            format.remove(QLatin1String("]>>"));
            const QDateTime date = kinds[k].source == DateSource::Today     ? facts.Now()
                                   : kinds[k].source == DateSource::Created ? facts.Created()
                                                                            : facts.Modified();
            const QString pattern = GetDateFormatFromMacro(format);
            QString value;
            // An invalid date leaves the value empty, so the token disappears from the text. An
            // empty pattern falls back to the short date form used by the plain tokens.
            if (date.isValid())
                value = pattern.isEmpty() ? FormatShortDate(date)
                                          : FormatDateWithPattern(date, pattern);
            // Replaces every occurrence spelled exactly like this one. A repeated token is matched
            // again later, but that replace finds nothing left; a spelling in another letter case
            // is a match of its own.
            result.replace(token, value);
        }
    }
}

void ReplaceAutoNumbers(QString &result, const QString &original, const MacroContext &context)
{
    // Rows count from zero, so with five photos the row with index 4 is the last.
    const bool lastRowOfRun = context.batchRunning && context.listIndex + 1 == context.listCount;
    auto matches = AutoNumberPattern().globalMatch(original);
    while (matches.hasNext()) {
        const QString token = matches.next().captured(0);
        const AutoNumberToken number = AutoNumberToken::Parse(token);
        result.replace(token, number.TextForRow(context.listIndex));
        // Runs once per token, so with several auto numbers in the text the stored value is that
        // of the last one.
        if (lastRowOfRun)
            MacroPreferences::SetLastAutoNumber(number.NumberForRow(context.listIndex));
    }
}

// Splits the token into key and optional format, then looks up and words the value.
// "<<EXIF:DateTimeOriginal[yyyy]>>" gives the key "DateTimeOriginal" and the format "[yyyy]". A
// missing key or a value with no text form gives empty text.
QString MetadataTokenValue(const QString &token, const QVariantMap &dictionary, bool exif)
{
    // One length serves both kinds of token, since "<<EXIF:" and "<<IPTC:" are both seven
    // characters long.
    static const qsizetype prefixLength = QStringLiteral("<<EXIF:").size();
    QString keyText = token.mid(prefixLength);
    keyText.remove(QLatin1String(">>"));
    const QString format = BracketedFormatPattern().match(keyText).captured(0);
    const QString key = format.isEmpty() ? keyText : keyText.left(keyText.indexOf(format));

    const auto direct = dictionary.constFind(key);
    // The dictionary's own key is tried first, so it wins over a key of the same name in a nested
    // dictionary such as the TIFF one.
    const QVariant value =
        direct != dictionary.cend() ? direct.value() : GetValueFromDictionary(dictionary, key);
    const std::optional<QString> plain = GetStringValue(value, key);
    if (!plain)
        return QString();
    const QString text = GetExifValue(*plain, key);
    if (format.isEmpty())
        return text;
    // Text that does not parse as a date is shown as it stands, so a format on a key without a
    // date does no harm to its value.
    const std::optional<QDateTime> date = exif ? ParseExifDateTime(text) : ParseIptcDate(text);
    if (!date)
        return text;
    QString pattern = GetDateFormatFromMacro(format);
    // The format was captured together with its brackets, which would otherwise appear in the
    // formatted date.
    pattern.remove(u'[');
    pattern.remove(u']');
    return FormatDateWithPattern(*date, pattern);
}

void ReplaceMetadataTokens(QString &result, const QRegularExpression &pattern,
                           const QVariantMap &dictionary, bool exif)
{
    QString working = result;
    // Matching walks the text as it was when the pass began, while replacements go into the copy.
    // Inserted values therefore neither shift the matches nor add new ones during this pass.
    auto matches = pattern.globalMatch(result);
    while (matches.hasNext()) {
        const QString token = matches.next().captured(0);
        working.replace(token, MetadataTokenValue(token, dictionary, exif));
    }
    result = working;
}

} // namespace

// The early return comes before PhotoFacts exists, so ordinary text costs a single search.
QString ParseMacros(const QString &text, const MacroContext &context)
{
    if (!text.contains(QLatin1String("<<")))
        return text;

    PhotoFacts facts(context);
    QString result = text;
    ReplacePlainTokens(result, context, facts);
    ReplaceFormattedDates(result, text, facts);
    ReplaceAutoNumbers(result, text, context);

    // Searches without regard to case, as the pattern does; a case-sensitive check would skip
    // "<<exif:Make>>". The properties are requested only when such a token is present.
    if (result.contains(QLatin1String("<<EXIF:"), Qt::CaseInsensitive))
        ReplaceMetadataTokens(result, ExifPattern(),
                              facts.Properties().value(kExifDictionary).toMap(), true);
    if (result.contains(QLatin1String("<<IPTC:"), Qt::CaseInsensitive))
        ReplaceMetadataTokens(result, IptcPattern(),
                              facts.Properties().value(kIptcDictionary).toMap(), false);
    return result;
}
