/*
 * Carries the output options between three forms: the XML bytes, the record of control texts, and
 * the typed options of a run. One table of fields drives both reading and writing, so an element's
 * name and kind are stated once. Loading reads the whole file, parses it and applies each known
 * element to the caller's record; saving builds the full document in memory before the file is
 * touched. Number texts become integers only on conversion to run options.
 */
#include "document/outputsettingsfile.h"

#include "document/atomicfile.h"
#include "document/base64.h"
#include "document/datafolders.h"
#include "document/filereference.h"
#include "document/settingsfield.h"
#include "document/valuetext.h"
#include "document/xmltree.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>
#include <tuple>

namespace {

// Equality sees only the members listed here, so a new member must be added to this list as well
// as to the table below. The tuple holds references into `s` and must not outlive it.
auto fields(const OutputSettings &s)
{
    return std::tie(s.SavePath, s.OutputFolderData, s.OutputFormat, s.JpegQuality, s.Rename,
                    s.RenameFormat, s.Resize, s.PreserveAspect, s.ResizeMode, s.PercentageW,
                    s.PercentageH, s.AbsoluteW, s.AbsoluteH, s.LongestSide, s.ExifDataToInclude,
                    s.DontEnlarge, s.CombineToSinglePDF, s.MaintainDirectoryStructure,
                    s.KeepOriginalJpegData, s.InvisibleMark);
}

using OutputField = SettingsField<OutputSettings>;

// Replaces the rule of the Bytes kind, which would store empty data for a text that does not
// decode.
void readFolderReference(OutputSettings &s, const QString &text, const SettingsReadContext &)
{
    // A reference that does not decode keeps the folder chosen before.
    if (auto data = decodeBase64(text))
        s.OutputFolderData = *data;
}

// The elements in file order. Each one read applies its text to one control.
SettingsFieldList<OutputSettings> outputFields()
{
    using namespace settingsfields;
    using S = OutputSettings;
    // Static because the returned list only points at these entries and does not copy them. Their
    // order is the order of writing; reading finds an entry by name, so a file may hold its
    // elements in another order.
    static const OutputField fields[] = {
        text("SavePath", &S::SavePath),
        bytes("OutputFolderData", &S::OutputFolderData).readWith(readFolderReference),
        text("OutputFormat", &S::OutputFormat),
        text("JpegQuality", &S::JpegQuality),
        flag("Rename", &S::Rename),
        text("RenameFormat", &S::RenameFormat),
        flag("Resize", &S::Resize),
        flag("PreserveAspect", &S::PreserveAspect),
        int64("ResizeMode", &S::ResizeMode),
        text("PercentageW", &S::PercentageW),
        text("PercentageH", &S::PercentageH),
        text("AbsoluteW", &S::AbsoluteW),
        text("AbsoluteH", &S::AbsoluteH),
        text("LongestSide", &S::LongestSide),
        int64("ExifDataToInclude", &S::ExifDataToInclude),
        flag("DontEnlarge", &S::DontEnlarge),
        flag("CombineToSinglePDF", &S::CombineToSinglePDF),
        flag("MaintainDirectoryStructure", &S::MaintainDirectoryStructure),
        // Written only when on, so that a file without the option reads as
        // before.
        flag("KeepOriginalJpegData", &S::KeepOriginalJpegData).onlyWhenSet(),
        // Added after the older elements, and only when set: readers that do
        // not know it skip it, and files without a mark stay as they were.
        text("InvisibleMark", &S::InvisibleMark).onlyWhenSet(),
    };
    return fields;
}

} // namespace

// Number fields are compared as texts, so "90" and "090" count as different settings.
bool OutputSettings::operator==(const OutputSettings &o) const
{
    return fields(*this) == fields(o);
}

OutputOptions OutputSettings::toOutputOptions() const
{
    OutputOptions options;
    // A reference that resolves wins over `SavePath`, even when the two name different folders.
    const QString resolved = FileReference::resolve(OutputFolderData);
    options.OutputPath = resolved.isEmpty() ? SavePath : resolved;
    options.OutputFolderData = OutputFolderData;
    options.OutputFormat = OutputFormat;
    options.JPEGQuality = readInt64(JpegQuality);
    options.Rename = Rename;
    options.RenameFormat = RenameFormat;
    options.ResizeImage = Resize;
    options.AspectRatio = PreserveAspect;
    // The enum's underlying type is 64 bits wide, so a stored number that names no mode, such as
    // 7, passes through unchanged.
    options.ResizeType = ResizeTypeCode(ResizeMode);
    // The run has one width and one height, while the controls keep a pair for each unit. With
    // AbsoluteW "800" and PercentageW "50", mode 1 gives a width of 800 and mode 0 gives 50. The
    // longer-side mode also takes the percentage pair here; its own size travels in
    // LongestsideSize.
    const bool absolute = ResizeMode == ResizeToPixels;
    options.ResizeWidth = readInt64(absolute ? AbsoluteW : PercentageW);
    options.ResizeHeight = readInt64(absolute ? AbsoluteH : PercentageH);
    options.LongestsideSize = readInt64(LongestSide);
    options.DontEnlargeSmallImage = DontEnlarge;
    options.ExifDataToInclude = ExifChoice(ExifDataToInclude);
    options.CombineToSinglePDF = CombineToSinglePDF;
    options.KeepDirectoryStructure = MaintainDirectoryStructure;
    options.KeepJpegData = KeepOriginalJpegData;
    options.InvisibleMark = InvisibleMark;
    return options;
}

// Fills only the pair of size texts that the mode uses; the other keeps its defaults. Options of
// 800 by 600 pixels give AbsoluteW "800" and AbsoluteH "600", with both percentages left at "100".
// Converting controls to options and back therefore loses whatever the unused pair held.
OutputSettings OutputSettings::fromOutputOptions(const OutputOptions &options)
{
    OutputSettings s;
    s.SavePath = options.OutputPath;
    s.OutputFolderData = options.OutputFolderData;
    s.OutputFormat = options.OutputFormat;
    s.JpegQuality = formatInt(options.JPEGQuality);
    s.Rename = options.Rename;
    s.RenameFormat = options.RenameFormat;
    s.Resize = options.ResizeImage;
    s.PreserveAspect = options.AspectRatio;
    s.ResizeMode = options.ResizeType;
    if (options.ResizeType == ResizeToPixels) {
        s.AbsoluteW = formatInt(options.ResizeWidth);
        s.AbsoluteH = formatInt(options.ResizeHeight);
    } else {
        s.PercentageW = formatInt(options.ResizeWidth);
        s.PercentageH = formatInt(options.ResizeHeight);
    }
    s.LongestSide = formatInt(options.LongestsideSize);
    s.DontEnlarge = options.DontEnlargeSmallImage;
    s.ExifDataToInclude = options.ExifDataToInclude;
    s.CombineToSinglePDF = options.CombineToSinglePDF;
    s.MaintainDirectoryStructure = options.KeepDirectoryStructure;
    s.KeepOriginalJpegData = options.KeepJpegData;
    s.InvisibleMark = options.InvisibleMark;
    return s;
}

bool readOutputSettings(const QByteArray &bytes, OutputSettings &settings)
{
    // Parsing finishes before the first field is applied, which is what keeps `settings` whole on
    // malformed input. The root's name is not checked.
    const auto root = parseXmlTree(bytes);
    if (!root)
        return false;
    const SettingsReadContext context;
    for (const XmlElement &element : root->children) {
        // The writer stores an empty text field as an empty element. Skipping it means that
        // reading over a filled record keeps the earlier text, where the plain text rule would
        // clear it.
        if (element.text.isEmpty())
            continue;
        // Elements are applied as they come, so when a plain text element is repeated the last
        // non-empty one stands.
        if (const OutputField *field = fieldNamed(outputFields(), element.name))
            applyStoredText(*field, settings, element.text, context);
    }
    return true;
}

QByteArray writeOutputSettings(const OutputSettings &s)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("OutputSettings"));
    for (const OutputField &field : outputFields()) {
        // Nothing comes back only for an unset field marked onlyWhenSet. A default record thus has
        // no KeepOriginalJpegData element, yet Rename is still written, as "0".
        if (const std::optional<QString> text = storedText(field, s))
            writeTextElementKeepingCR(xml, QLatin1String(field.element), *text);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString outputSettingsFilePath()
{
    // Asking for the path also creates the folder. The result ends in "/", so the file name
    // follows directly; an empty result must not be extended, or the name would point into the
    // working folder.
    const QString folder = DataFolders::applicationData();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("OutputSettings.xml");
}

bool loadOutputSettingsFile(const QString &path, OutputSettings &settings)
{
    if (path.isEmpty())
        return false;
    const auto bytes = readWholeFile(path);
    // The bytes are dereferenced only after the check that the read succeeded. A malformed file
    // gives the same false as a missing one.
    return bytes && readOutputSettings(*bytes, settings);
}

bool saveOutputSettingsFile(const QString &path, const OutputSettings &settings, QString *error)
{
    // An empty path is what outputSettingsFilePath returns when there is no folder. It carries no
    // reason of its own, so one is supplied here.
    if (path.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("OutputSettingsFile",
                                                 "The application data folder is not available.");
        return false;
    }
    return writeFileAtomically(path, writeOutputSettings(settings), error);
}
