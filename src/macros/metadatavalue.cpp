#include "macros/metadatavalue.h"

#include "macros/exifnamedvalues.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

bool IsDictionary(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantMap;
}

std::optional<QVariant> SearchNested(const MetadataDictionary &dictionary, const QString &key,
                                     int depth)
{
    // Trees come from files; a bound keeps a pathological one from exhausting the stack.
    if (depth > 32)
        return std::nullopt;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (IsDictionary(it.value())) {
            const MetadataDictionary nested = it.value().toMap();
            const auto direct = nested.constFind(key);
            if (direct != nested.cend())
                return direct.value();
            if (auto found = SearchNested(nested, key, depth + 1))
                return found;
        } else if (it.key() == key) {
            return it.value();
        }
    }
    return std::nullopt;
}

int SkipSpaces(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The text's leading decimal integer, 0 when it does not start with one;
// saturates instead of overflowing. Returned as unsigned so that a negative
// number never lands in a listed range.
uint64_t LeadingInteger(const QString &text)
{
    int i = SkipSpaces(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            value = std::numeric_limits<int64_t>::max();
            break;
        }
        value = value * 10 + digit;
    }
    return static_cast<uint64_t>(negative ? -value : value);
}

// The longest leading part of the text that reads as a real number; 0 when none.
double LeadingReal(const QString &text)
{
    const int begin = SkipSpaces(text);
    int end = begin;
    auto digitAt = [&](int i) {
        return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
    };
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    while (digitAt(end))
        ++end;
    if (end < text.size() && text.at(end) == u'.') {
        ++end;
        while (digitAt(end))
            ++end;
    }
    if (end < text.size() && (text.at(end) == u'e' || text.at(end) == u'E')) {
        int exponent = end + 1;
        if (exponent < text.size() && (text.at(exponent) == u'-' || text.at(exponent) == u'+'))
            ++exponent;
        if (digitAt(exponent)) {
            while (digitAt(exponent))
                ++exponent;
            end = exponent;
        }
    }
    bool ok = false;
    const double value = text.mid(begin, end - begin).toDouble(&ok);
    return ok ? value : 0.0;
}

QString ExposureTimeText(const QString &text)
{
    const double seconds = LeadingReal(text);
    // Zero, negative or non-finite times have no reading ("1/inf"): they keep
    // their text.
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return text;
    // Short exposures read as fractions of a second. From a quarter second up
    // a fraction 1/n would be wrong (0.8 s is not 1/2), so those print as
    // decimal seconds with at most one decimal, as cameras show them.
    if (seconds > 0.25) {
        QString decimal = QString::number(seconds, 'f', 1);
        if (decimal.endsWith(QLatin1String(".0")))
            decimal.chop(2);
        return decimal;
    }
    // The single-precision step absorbs the error of the stored rational, so
    // that 1/60 s gives 60 and not 61.
    const float quotient = static_cast<float>(1.0 / seconds);
    const double denominator = std::ceil(static_cast<double>(quotient));
    return QStringLiteral("1/") + QString::asprintf("%.0f", denominator);
}

// Reals print in the shortest decimal form that reads back as the same
// double, never in exponent form: a focal length of 0.0001 is "0.0001", not
// "1e-04", and a whole number prints all of its digits (1000000, not 1e+06).
QString RealText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QVariant GetValueFromDictionary(const MetadataDictionary &dictionary, const QString &key)
{
    return SearchNested(dictionary, key, 0).value_or(QVariant(QString()));
}

std::optional<QString> GetStringValue(const QVariant &value, const QString &key)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantList: {
        const QString separator =
            key.contains(QStringLiteral("Version")) ? QStringLiteral(".") : QStringLiteral(", ");
        QStringList parts;
        for (const QVariant &element : value.toList()) {
            std::optional<QString> part = GetStringValue(element, key);
            if (!part)
                return std::nullopt;
            parts.append(*part);
        }
        return parts.join(separator);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return RealText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    default:
        return std::nullopt;
    }
}

QString GetExifValue(const QString &text, const QString &key)
{
    if (text.isEmpty())
        return text;
    if (HasExifNamedValues(key))
        return ExifNamedValue(key, LeadingInteger(text)).value_or(text);
    if (key == QLatin1String("ExposureTime"))
        return ExposureTimeText(text);
    return text;
}
