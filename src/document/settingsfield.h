#pragma once
// One description of a settings record's stored fields, followed by both the
// reader and the writer of its file: each element's name as files spell it,
// the field it carries and the kind of value it holds. An element can then not
// be written under one name and read under another, nor read with a width or
// a rule other than the one it is written with.

#include "document/base64.h"
#include "document/colortext.h"
#include "document/valuetext.h"

#include <QColor>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

enum class FieldKind {
    Flag,           // bool: "1" or "0"
    Int32,          // int32_t: "%d"
    Int64,          // int64_t: "%ld"
    Int64ReadAs32,  // int64_t written whole, read as a 32-bit number as it always was
    UInt64ReadAs32, // uint64_t written "%lu", read as a 32-bit number
    Real,           // float: "%f"
    Colour,         // QColor: the calibrated colour text, empty for an unset colour
    Text,           // QString, or std::optional<QString> written empty when absent
    Bytes,          // QByteArray: Base64; a text that does not decode reads as no data
    SizeReference,  // QString naming a side, stored as its code (sizeReferenceNames)
    Group,          // an element holding the fields of `children`, read by position
};

// What a reader knows about the whole file while it applies one element.
struct SettingsReadContext {
    bool earlierLayout = false;
};

// The names a size reference may hold, in the order of their codes 1, 2, 3.
// Any other name is written as code 1; any other code reads as nothing.
inline const char *const sizeReferenceNames[] = {"Width", "Height", "Longer Side"};

template <typename Record> struct SettingsField;

// A stretch of a table, for walking it and for nesting a group in it.
template <typename Record> struct SettingsFieldList {
    const SettingsField<Record> *first = nullptr;
    size_t count = 0;

    SettingsFieldList() = default;
    template <size_t N>
    SettingsFieldList(const SettingsField<Record> (&fields)[N]) : first(fields), count(N)
    {
    }
    const SettingsField<Record> *begin() const { return first; }
    const SettingsField<Record> *end() const { return first + count; }
    size_t size() const { return count; }
    const SettingsField<Record> &operator[](size_t i) const { return first[i]; }
};

template <typename Record> struct SettingsField {
    using Member =
        std::variant<std::monostate, bool Record::*, int32_t Record::*, int64_t Record::*,
                     uint64_t Record::*, float Record::*, QColor Record::*, QString Record::*,
                     std::optional<QString> Record::*, QByteArray Record::*>;
    // Rules of an element's own, replacing those of its kind.
    using ReadRule = void (*)(Record &, const QString &, const SettingsReadContext &);
    using WriteRule = QString (*)(const Record &);

    const char *element = nullptr;
    FieldKind kind = FieldKind::Text;
    Member member;
    // Left out of the file while the field is false, empty or an unset colour.
    bool writtenOnlyWhenSet = false;
    ReadRule read = nullptr;
    WriteRule write = nullptr;
    SettingsFieldList<Record> children;

    SettingsField readWith(ReadRule rule) const
    {
        SettingsField f = *this;
        f.read = rule;
        return f;
    }
    SettingsField writeWith(WriteRule rule) const
    {
        SettingsField f = *this;
        f.write = rule;
        return f;
    }
    SettingsField onlyWhenSet() const
    {
        SettingsField f = *this;
        f.writtenOnlyWhenSet = true;
        return f;
    }
};

// The table entries, one maker per kind, so that a field of the wrong type
// for its kind does not compile.
namespace settingsfields {

template <typename R, typename T>
SettingsField<R> make(const char *element, FieldKind kind, T R::*member)
{
    SettingsField<R> f;
    f.element = element;
    f.kind = kind;
    f.member = member;
    return f;
}

template <typename R> SettingsField<R> flag(const char *element, bool R::*member)
{
    return make(element, FieldKind::Flag, member);
}
template <typename R> SettingsField<R> int32(const char *element, int32_t R::*member)
{
    return make(element, FieldKind::Int32, member);
}
template <typename R> SettingsField<R> int64(const char *element, int64_t R::*member)
{
    return make(element, FieldKind::Int64, member);
}
template <typename R> SettingsField<R> int64ReadAs32(const char *element, int64_t R::*member)
{
    return make(element, FieldKind::Int64ReadAs32, member);
}
template <typename R> SettingsField<R> uint64ReadAs32(const char *element, uint64_t R::*member)
{
    return make(element, FieldKind::UInt64ReadAs32, member);
}
template <typename R> SettingsField<R> real(const char *element, float R::*member)
{
    return make(element, FieldKind::Real, member);
}
template <typename R> SettingsField<R> colour(const char *element, QColor R::*member)
{
    return make(element, FieldKind::Colour, member);
}
template <typename R> SettingsField<R> text(const char *element, QString R::*member)
{
    return make(element, FieldKind::Text, member);
}
template <typename R> SettingsField<R> text(const char *element, std::optional<QString> R::*member)
{
    return make(element, FieldKind::Text, member);
}
template <typename R> SettingsField<R> bytes(const char *element, QByteArray R::*member)
{
    return make(element, FieldKind::Bytes, member);
}
template <typename R> SettingsField<R> sizeReference(const char *element, QString R::*member)
{
    return make(element, FieldKind::SizeReference, member);
}
template <typename R> SettingsField<R> group(const char *element, SettingsFieldList<R> children)
{
    SettingsField<R> f;
    f.element = element;
    f.kind = FieldKind::Group;
    f.children = children;
    return f;
}

inline QString sizeReferenceCode(const QString &name)
{
    for (int code = 1; code <= 3; ++code) {
        if (name == QLatin1String(sizeReferenceNames[code - 1]))
            return QString::number(code);
    }
    return QStringLiteral("1");
}

inline std::optional<QString> sizeReferenceName(const QString &codeText)
{
    const int32_t code = readInt32(codeText);
    if (code < 1 || code > 3)
        return std::nullopt;
    return QString::fromLatin1(sizeReferenceNames[code - 1]);
}

inline QString formatValue(FieldKind, bool v)
{
    return formatFlag(v);
}
inline QString formatValue(FieldKind, int32_t v)
{
    return formatInt(v);
}
inline QString formatValue(FieldKind, int64_t v)
{
    return formatInt(v);
}
inline QString formatValue(FieldKind, uint64_t v)
{
    return formatUInt(v);
}
inline QString formatValue(FieldKind, float v)
{
    return formatFloat(v);
}
inline QString formatValue(FieldKind, const QColor &v)
{
    return writeColorText(v);
}
inline QString formatValue(FieldKind kind, const QString &v)
{
    return kind == FieldKind::SizeReference ? sizeReferenceCode(v) : v;
}
inline QString formatValue(FieldKind, const std::optional<QString> &v)
{
    return v.value_or(QString());
}
inline QString formatValue(FieldKind, const QByteArray &v)
{
    return encodeBase64(v);
}

inline bool isSet(bool v)
{
    return v;
}
inline bool isSet(const QString &v)
{
    return !v.isEmpty();
}
inline bool isSet(const QColor &v)
{
    return v.isValid();
}
template <typename T> bool isSet(const T &)
{
    return true;
}

inline void assignValue(FieldKind, bool &field, const QString &text)
{
    field = readFlag(text);
}
inline void assignValue(FieldKind, int32_t &field, const QString &text)
{
    field = readInt32(text);
}
inline void assignValue(FieldKind kind, int64_t &field, const QString &text)
{
    field = kind == FieldKind::Int64ReadAs32 ? readInt32(text) : readInt64(text);
}
inline void assignValue(FieldKind, uint64_t &field, const QString &text)
{
    // A negative number wraps, as the 32-bit reading always did.
    field = static_cast<uint64_t>(readInt32(text));
}
inline void assignValue(FieldKind, float &field, const QString &text)
{
    field = readFloat(text);
}
inline void assignValue(FieldKind, QColor &field, const QString &text)
{
    field = readColorText(text);
}
inline void assignValue(FieldKind kind, QString &field, const QString &text)
{
    if (kind != FieldKind::SizeReference)
        field = text;
    else if (auto name = sizeReferenceName(text))
        field = *name;
}
inline void assignValue(FieldKind, std::optional<QString> &field, const QString &text)
{
    field = text;
}
inline void assignValue(FieldKind, QByteArray &field, const QString &text)
{
    field = decodeBase64(text).value_or(QByteArray());
}

} // namespace settingsfields

// The text the element holds for this record, or nothing when the element is
// left out. Not for groups, whose elements hold elements.
template <typename Record>
std::optional<QString> storedText(const SettingsField<Record> &field, const Record &record)
{
    if (field.write)
        return field.write(record);
    return std::visit(
        [&](auto member) -> std::optional<QString> {
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return std::nullopt;
            } else {
                const auto &value = record.*member;
                if (field.writtenOnlyWhenSet && !settingsfields::isSet(value))
                    return std::nullopt;
                return settingsfields::formatValue(field.kind, value);
            }
        },
        field.member);
}

// Applies an element's text to the record by the field's rule. A group is
// applied by its caller, which knows where the group's children are.
template <typename Record>
void applyStoredText(const SettingsField<Record> &field, Record &record, const QString &text,
                     const SettingsReadContext &context)
{
    if (field.read) {
        field.read(record, text, context);
        return;
    }
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                settingsfields::assignValue(field.kind, record.*member, text);
        },
        field.member);
}

// The entry for an element name, or null when the list has none.
template <typename Record>
const SettingsField<Record> *fieldNamed(SettingsFieldList<Record> fields, const QString &name)
{
    for (const SettingsField<Record> &field : fields) {
        if (name == QLatin1String(field.element))
            return &field;
    }
    return nullptr;
}
