#include "document/outputsettingsfile.h"

#include "document/atomicfile.h"
#include "document/base64.h"
#include "document/datafolders.h"
#include "document/filereference.h"
#include "document/valuetext.h"
#include "document/xmltree.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>
#include <tuple>

namespace {

auto fields(const OutputSettings &s)
{
    return std::tie(s.SavePath, s.OutputFolderData, s.OutputFormat, s.JpegQuality, s.Rename,
                    s.RenameFormat, s.Resize, s.PreserveAspect, s.ResizeMode, s.PercentageW,
                    s.PercentageH, s.AbsoluteW, s.AbsoluteH, s.LongestSide, s.ExifDataToInclude,
                    s.DontEnlarge, s.CombineToSinglePDF, s.MaintainDirectoryStructure,
                    s.KeepOriginalJpegData, s.InvisibleMark);
}

} // namespace

bool OutputSettings::operator==(const OutputSettings &o) const
{
    return fields(*this) == fields(o);
}

OutputOptions OutputSettings::toOutputOptions() const
{
    OutputOptions options;
    const QString resolved = FileReference::resolve(OutputFolderData);
    options.OutputPath = resolved.isEmpty() ? SavePath : resolved;
    options.OutputFolderData = OutputFolderData;
    options.OutputFormat = OutputFormat;
    options.JPEGQuality = readInt64(JpegQuality);
    options.Rename = Rename;
    options.RenameFormat = RenameFormat;
    options.ResizeImage = Resize;
    options.AspectRatio = PreserveAspect;
    options.ResizeType = ResizeTypeCode(ResizeMode);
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
    const auto root = parseXmlTree(bytes);
    if (!root)
        return false;
    for (const XmlElement &element : root->children) {
        const QString &name = element.name;
        const QString &text = element.text;
        if (text.isEmpty())
            continue;
        if (name == QLatin1String("SavePath")) {
            settings.SavePath = text;
        } else if (name == QLatin1String("OutputFolderData")) {
            // A reference that does not decode keeps the folder chosen before.
            if (auto data = decodeBase64(text))
                settings.OutputFolderData = *data;
        } else if (name == QLatin1String("OutputFormat")) {
            settings.OutputFormat = text;
        } else if (name == QLatin1String("JpegQuality")) {
            settings.JpegQuality = text;
        } else if (name == QLatin1String("Rename")) {
            settings.Rename = readFlag(text);
        } else if (name == QLatin1String("RenameFormat")) {
            settings.RenameFormat = text;
        } else if (name == QLatin1String("Resize")) {
            settings.Resize = readFlag(text);
        } else if (name == QLatin1String("PreserveAspect")) {
            settings.PreserveAspect = readFlag(text);
        } else if (name == QLatin1String("ResizeMode")) {
            settings.ResizeMode = readInt64(text);
        } else if (name == QLatin1String("PercentageW")) {
            settings.PercentageW = text;
        } else if (name == QLatin1String("PercentageH")) {
            settings.PercentageH = text;
        } else if (name == QLatin1String("AbsoluteW")) {
            settings.AbsoluteW = text;
        } else if (name == QLatin1String("AbsoluteH")) {
            settings.AbsoluteH = text;
        } else if (name == QLatin1String("LongestSide")) {
            settings.LongestSide = text;
        } else if (name == QLatin1String("ExifDataToInclude")) {
            settings.ExifDataToInclude = readInt64(text);
        } else if (name == QLatin1String("DontEnlarge")) {
            settings.DontEnlarge = readFlag(text);
        } else if (name == QLatin1String("CombineToSinglePDF")) {
            settings.CombineToSinglePDF = readFlag(text);
        } else if (name == QLatin1String("MaintainDirectoryStructure")) {
            settings.MaintainDirectoryStructure = readFlag(text);
        } else if (name == QLatin1String("KeepOriginalJpegData")) {
            settings.KeepOriginalJpegData = readFlag(text);
        } else if (name == QLatin1String("InvisibleMark")) {
            settings.InvisibleMark = text;
        }
    }
    return true;
}

QByteArray writeOutputSettings(const OutputSettings &s)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    auto element = [&xml](const char *name, const QString &value) {
        xml.writeTextElement(QLatin1String(name), xmlSafeText(value));
    };
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("OutputSettings"));
    element("SavePath", s.SavePath);
    element("OutputFolderData", encodeBase64(s.OutputFolderData));
    element("OutputFormat", s.OutputFormat);
    element("JpegQuality", s.JpegQuality);
    element("Rename", formatFlag(s.Rename));
    element("RenameFormat", s.RenameFormat);
    element("Resize", formatFlag(s.Resize));
    element("PreserveAspect", formatFlag(s.PreserveAspect));
    element("ResizeMode", formatInt(s.ResizeMode));
    element("PercentageW", s.PercentageW);
    element("PercentageH", s.PercentageH);
    element("AbsoluteW", s.AbsoluteW);
    element("AbsoluteH", s.AbsoluteH);
    element("LongestSide", s.LongestSide);
    element("ExifDataToInclude", formatInt(s.ExifDataToInclude));
    element("DontEnlarge", formatFlag(s.DontEnlarge));
    element("CombineToSinglePDF", formatFlag(s.CombineToSinglePDF));
    element("MaintainDirectoryStructure", formatFlag(s.MaintainDirectoryStructure));
    // Written only when on, so that a file without the option reads as before.
    if (s.KeepOriginalJpegData)
        element("KeepOriginalJpegData", formatFlag(s.KeepOriginalJpegData));
    // Added after the older elements, and only when set: readers that do not
    // know it skip it, and files without a mark stay as they were.
    if (!s.InvisibleMark.isEmpty())
        element("InvisibleMark", s.InvisibleMark);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString outputSettingsFilePath()
{
    const QString folder = DataFolders::applicationData();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("OutputSettings.xml");
}

bool loadOutputSettingsFile(const QString &path, OutputSettings &settings)
{
    if (path.isEmpty())
        return false;
    const auto bytes = readWholeFile(path);
    return bytes && readOutputSettings(*bytes, settings);
}

bool saveOutputSettingsFile(const QString &path, const OutputSettings &settings, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("OutputSettingsFile",
                                                 "The application data folder is not available.");
        return false;
    }
    return writeFileAtomically(path, writeOutputSettings(settings), error);
}
