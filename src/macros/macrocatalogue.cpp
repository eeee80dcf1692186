/*
 * Builds the list of macros a user can insert and decides what picking a row does. The constructor
 * lays down a fixed block of built-in rows and later entries are only appended, so the row numbers
 * of that block hold for the life of the object. ActionForRow depends on this: it knows the
 * auto-number row and three date rows by position, and judges the others by the metadata key
 * inside their token.
 */
#include "macros/macrocatalogue.h"

#include "macros/photometadatacache.h"
#include "macros/photoproperties.h"

#include <QSet>

namespace {

// Positions in the constructor's built-in table. Inserting or reordering rows there means changing
// these as well.
constexpr int kAutoNumberRow = 0;
constexpr int kTodayDateRow = 1;
constexpr int kCreationDateRow = 6;
constexpr int kModificationDateRow = 7;

QString Latin1(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

MacroCatalogue::MacroCatalogue()
{
    // Each pair is label, then token, the reverse of Macro's field order, so the loop below swaps
    // them.
    static const char *const builtIn[][2] = {
        {"Auto Number", ""},
        {"Today's Date", "<<TODAYDATE>>"},
        {"Image Name (Without Extension)", "<<IMGNAME>>"},
        {"Image Name (With Extension)", "<<IMGNAMEEXT>>"},
        {"Folder Name", "<<FOLDER>>"},
        {"Full Image Path", "<<FULLPATH>>"},
        {"Creation Date", "<<CREATEDATE>>"},
        {"Modification Date", "<<MODDATE>>"},
        {"Photo Width", "<<PHOTOWIDTH>>"},
        {"Photo Height", "<<PHOTOHEIGHT>>"},
        {"Photo DPI Width", "<<PHOTODPIX>>"},
        {"Photo DPI Height", "<<PHOTODPIY>>"},
    };
    for (const auto &entry : builtIn)
        entries_.append(Macro{Latin1(entry[1]), Latin1(entry[0])});
}

QString MacroCatalogue::Value(int row, const QString &columnIdentifier) const
{
    if (row < 0 || row >= entries_.size())
        return QString();
    if (columnIdentifier == QLatin1String("MacroName"))
        return entries_.at(row).MacroName;
    if (columnIdentifier == QLatin1String("MacroText"))
        return entries_.at(row).MacroText;
    return QString();
}

void MacroCatalogue::AddMacroItem(const Macro &macro)
{
    entries_.append(macro);
}

void MacroCatalogue::AddMetadata(const QVariantMap &dictionary, MetadataKind kind)
{
    const QString label = kind == MetadataKind::Exif ? Latin1("EXIF:") : Latin1("IPTC:");
    const QString prefix = QStringLiteral("<<") + label;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // Only the contents of a nested dictionary are listed; its own key gets no entry.
        if (it.value().metaType().id() == QMetaType::QVariantMap) {
            AddMetadata(it.value().toMap(), kind);
            continue;
        }
        // The EXIF key "Model" becomes the token "<<EXIF:Model>>" with the label "EXIF:Model". The
        // kind is part of both fields, so the same key under IPTC is a separate entry.
        const Macro entry{prefix + it.key() + QStringLiteral(">>"), label + it.key()};
        // A key met in two nested dictionaries expands to one value; list it once.
        if (!entries_.contains(entry))
            entries_.append(entry);
    }
}

void MacroCatalogue::AddPhotoMetadata(const QString &photoPath)
{
    if (photoPath.isEmpty())
        return;
    // Entries from an earlier call stay in the list, and a second photo adds just the keys not
    // listed yet.
    const QVariantMap properties = PhotoProperties(photoPath);
    AddMetadata(properties.value(kExifDictionary).toMap(), MetadataKind::Exif);
    AddMetadata(properties.value(kIptcDictionary).toMap(), MetadataKind::Iptc);
}

MacroInsertAction MacroCatalogue::ActionForRow(int row) const
{
    if (row == kAutoNumberRow)
        return MacroInsertAction::OpenAutoNumberBuilder;
    if (row == kTodayDateRow || row == kCreationDateRow || row == kModificationDateRow)
        return MacroInsertAction::OpenDateFormatBuilder;
    // An unknown row gives empty text here, which is no date key, so it ends as InsertToken.
    if (IsDateValuedKey(MacroKeyFromToken(Value(row, Latin1("MacroName")))))
        return MacroInsertAction::OpenDateFormatBuilder;
    return MacroInsertAction::InsertToken;
}

QString MacroKeyFromToken(const QString &token)
{
    // Built-in tokens keep their opening brackets: "<<FOLDER>>" becomes "<<FOLDER", which matches
    // no date key.
    QString key = token;
    key.remove(QLatin1String("<<EXIF:"));
    key.remove(QLatin1String(">>"));
    key.remove(QLatin1String("<<IPTC:"));
    return key;
}

bool IsDateValuedKey(const QString &key)
{
    // Keys are compared exactly, including letter case.
    static const QSet<QString> dateKeys = {
        Latin1("ModifyDate"),    Latin1("MDPrepDate"),      Latin1("DateTimeOriginal"),
        Latin1("CreateDate"),    Latin1("PreviewDateTime"), Latin1("DateTimeDigitized"),
        Latin1("DateSent"),      Latin1("ReleaseDate"),     Latin1("ExpirationDate"),
        Latin1("ReferenceDate"), Latin1("DateCreated"),     Latin1("DigitalCreationDate"),
    };
    return dateKeys.contains(key);
}
