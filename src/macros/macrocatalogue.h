#pragma once
// The macro catalogue: the built-in macros followed by one entry per EXIF and
// IPTC key of a photo, and the rule for what choosing an entry does.

#include "macros/macro.h"

#include <QList>
#include <QString>
#include <QVariantMap>

enum class MetadataKind { Exif = 1, Iptc = 2 };

// What choosing a catalogue entry does.
enum class MacroInsertAction {
    InsertToken,           // put the entry's token at the text cursor
    OpenAutoNumberBuilder, // build a running-number token first
    OpenDateFormatBuilder, // add a date format to the entry's token first
};

class MacroCatalogue {
public:
    // The built-in entries, "Auto Number" first.
    MacroCatalogue();

    const QList<Macro> &Entries() const { return entries_; }
    int RowCount() const { return int(entries_.size()); }

    // The field of a row named by a column identifier ("MacroName" or
    // "MacroText"); empty text for an unknown row or column.
    QString Value(int row, const QString &columnIdentifier) const;

    void AddMacroItem(const Macro &macro);

    // One entry per key of the dictionary, in the dictionary's order; nested
    // dictionaries are visited in place, their keys listed without a prefix
    // (the expansion finds them by searching nested dictionaries).
    void AddMetadata(const QVariantMap &dictionary, MetadataKind kind);

    // The EXIF then the IPTC entries of a photo; none when the file has no
    // readable metadata.
    void AddPhotoMetadata(const QString &photoPath);

    MacroInsertAction ActionForRow(int row) const;

private:
    QList<Macro> entries_;
};

// The metadata key of a catalogue token: "<<EXIF:DateTimeOriginal>>" gives
// "DateTimeOriginal".
QString MacroKeyFromToken(const QString &token);

// Whether a metadata key holds a date, so that its entry offers a date format.
bool IsDateValuedKey(const QString &key);
