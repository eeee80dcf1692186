#include "document/copyrightfile.h"

#include "document/atomicfile.h"
#include "document/datafolders.h"
#include "document/valuetext.h"
#include "document/xmltree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <utility>

namespace {

using StringField = QString CopyRightMetaData::*;

// File order of the text elements; `Enabled` comes last.
const std::pair<const char *, StringField> textFields[] = {
    {"CopyrightText", &CopyRightMetaData::CopyrightText},
    {"CopyrightTextStatus", &CopyRightMetaData::CopyrightTextStatus},
    {"CopyrightURL", &CopyRightMetaData::CopyrightURL},
    {"Creator", &CopyRightMetaData::Creator},
    {"CreatorAddress", &CopyRightMetaData::CreatorAddress},
    {"CreatorCity", &CopyRightMetaData::CreatorCity},
    {"CreatorCountry", &CopyRightMetaData::CreatorCountry},
    {"CreatorJobTitle", &CopyRightMetaData::CreatorJobTitle},
    {"CreatorMail", &CopyRightMetaData::CreatorMail},
    {"CreatorPhone", &CopyRightMetaData::CreatorPhone},
    {"CreatorPostalCode", &CopyRightMetaData::CreatorPostalCode},
    {"CreatorState", &CopyRightMetaData::CreatorState},
    {"CreatorWebsite", &CopyRightMetaData::CreatorWebsite},
    {"RightsUsageTerms", &CopyRightMetaData::RightsUsageTerms},
};

// Only these exact spellings count as words; other text is read as a number, so "1" is true and
// "0" is false.
bool readEnabled(const QString &text)
{
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return readDouble(text) != 0.0;
}

} // namespace

// Merges into `current`: elements absent from the file keep their earlier values, and unknown ones
// are ignored. False means the XML could not be parsed, and `current` is then untouched.
bool readCopyright(const QByteArray &bytes, std::optional<CopyRightMetaData> &current)
{
    const auto root = parseXmlTree(bytes);
    if (!root)
        return false;
    for (const XmlElement &element : root->children) {
        // The record is created at the first child element, so a root without children leaves an
        // empty `current` empty.
        if (!current)
            current = CopyRightMetaData();
        if (element.name == QLatin1String("Enabled")) {
            current->Enabled = readEnabled(element.text);
            continue;
        }
        for (const auto &[name, field] : textFields) {
            if (element.name == QLatin1String(name)) {
                (*current).*field = element.text;
                break;
            }
        }
    }
    return true;
}

QByteArray writeCopyright(const CopyRightMetaData &record)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Copyright"));
    for (const auto &[name, field] : textFields)
        writeTextElementKeepingCR(xml, QLatin1String(name), record.*field);
    xml.writeTextElement(QStringLiteral("Enabled"), formatFlag(record.Enabled));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString copyrightFilePath()
{
    // The file name is appended directly, so the folder text has to end with a separator.
    const QString folder = DataFolders::applicationData();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("Copyright.xml");
}

std::optional<CopyRightMetaData> loadCopyrightFile(const QString &path,
                                                   const std::optional<CopyRightMetaData> &current)
{
    // A missing file means no record at all, whereas one that cannot be read or parsed leaves the
    // caller's record in force.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return current;
    // The merge works on a copy, since `current` is also the answer when parsing fails.
    std::optional<CopyRightMetaData> record = current;
    if (!readCopyright(*bytes, record))
        return current;
    return record;
}

bool saveCopyrightFile(const QString &path, const CopyRightMetaData &record, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("CopyrightFile",
                                                 "The application data folder is not available.");
        return false;
    }
    return writeFileAtomically(path, writeCopyright(record), error);
}
