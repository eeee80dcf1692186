/*
 * Turns the command line of the batch program into a BatchCommand, or into a message that says why
 * it was refused. One option table feeds the parser, the help text and the list for shell
 * completion, so the three name the same options. Small value parsers return nullopt for bad
 * input, and parseBatchCommand() words the refusal. Most output options stay optional in the
 * command, so that applyTo() can later lay only those given over options that come from elsewhere,
 * such as a settings file.
 */
#include "cli/batchcommand.h"

#include "cli/exitstatus.h"
#include "document/filereference.h"
#include "rendering/markpayload.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <climits>

namespace {

// One row of the option table. Where an option has a short name it comes first: the help text
// looks at the first name to decide on the indent.
struct OptionInfo {
    QStringList names;
    const char *valueName; // nullptr: a flag
    const char *description;
};

// The order of the rows is the order of the help text and of the completion list. The table is
// built on the first call and lives until the program ends, so the reference stays valid.
const QList<OptionInfo> &optionTable()
{
    static const QList<OptionInfo> table = {
        {{QStringLiteral("s"), QStringLiteral("setting")},
         "NAME|FILE",
         "watermark setting: a name in the settings library or a path to an .ors file"},
        {{QStringLiteral("o"), QStringLiteral("output")},
         "DIR",
         "output folder; - writes the one output to standard output, with its metadata"},
        {{QStringLiteral("output-settings")},
         "FILE",
         "output options from an OutputSettings.xml file (flags given as well override it)"},
        {{QStringLiteral("f"), QStringLiteral("format")},
         "FMT",
         "same|jpg|jpeg|png|tif|tiff|gif|bmp|pdf|webp|avif|jxl|heic (default: same)"},
        {{QStringLiteral("q"), QStringLiteral("quality")},
         "N",
         "quality 0..100 of JPEG, WebP, AVIF, JPEG XL and HEIC; 100: lossless WebP and JPEG XL "
         "(default 90)"},
        {{QStringLiteral("rename")},
         "PATTERN",
         "rename pattern with [O] [#] [##] [###] [####] [D] [DD]"},
        {{QStringLiteral("resize")}, "SIZE", "percent:W[xH] | size:WxH | longest:N"},
        {{QStringLiteral("keep-aspect")}, nullptr, "keep the aspect ratio when resizing (default)"},
        {{QStringLiteral("no-keep-aspect")}, nullptr, "do not keep the aspect ratio"},
        {{QStringLiteral("dont-enlarge")},
         nullptr,
         "never make a photo larger (with size: and longest:)"},
        {{QStringLiteral("metadata")},
         "all|copyright|no-gps|none",
         "metadata copied into JPEG, TIFF, WebP, AVIF, JPEG XL and HEIC outputs (default: all)"},
        {{QStringLiteral("copyright")},
         "FILE",
         "a Copyright.xml file whose record is attached and enabled"},
        {{QStringLiteral("combine-pdf")}, nullptr, "with pdf, put every photo into one PDF"},
        {{QStringLiteral("lossless-jpeg")},
         nullptr,
         "keep the original JPEG data outside the watermarks (JPEG to JPEG at the same size)"},
        {{QStringLiteral("keep-folders")},
         nullptr,
         "recreate the input folder structure under the output folder"},
        {{QStringLiteral("mark")},
         "TEXT",
         "put an invisible mark carrying TEXT (up to 8 bytes of UTF-8) into every output"},
        {{QStringLiteral("detect")},
         nullptr,
         "read the invisible marks of the photos given instead of watermarking them: one line "
         "per photo, PATH<TAB>TEXT, or PATH<TAB>- without a mark"},
        {{QStringLiteral("r"), QStringLiteral("recursive")}, nullptr, "descend into folders"},
        {{QStringLiteral("files-from")},
         "FILE",
         "photos listed in FILE, one a line, after those given as arguments (- for standard "
         "input); relative paths are taken from FILE's folder"},
        {{QStringLiteral("null")},
         nullptr,
         "the --files-from list is NUL-separated (find -print0)"},
        {{QStringLiteral("shard")},
         "K/N|env",
         "work on the K-th of N interleaved slices of the list (photos K, K+N, ...); env takes "
         "K and N from a Kubernetes Indexed Job or a Slurm job array"},
        {{QStringLiteral("shard-count")},
         "N",
         "with --shard env: the number of shards of the whole job (or ORLISK_SHARD_COUNT)"},
        {{QStringLiteral("skip-existing")},
         nullptr,
         "keep an output file that already exists and count its photo as skipped"},
        {{QStringLiteral("report")},
         "FILE",
         "append one JSON line per photo to FILE (source, position, output, status, error, "
         "seconds) and one summary line at the end of the run (\"record\":\"run\": run id, "
         "host, shard, start and end, counts, exit status)"},
        {{QStringLiteral("extensions")},
         "LIST",
         "extensions a folder import takes (default: those of every format read: JPEG, PNG, "
         "TIFF, GIF, BMP, HEIC/HEIF, AVIF, WebP, JPEG XL and camera raw)"},
        {{QStringLiteral("j"), QStringLiteral("jobs")},
         "N",
         "photos in flight (default: as many as keep all cores busy, bounded by memory)"},
        {{QStringLiteral("exiftool")}, "PATH", "the ExifTool program (default: exiftool on PATH)"},
        {{QStringLiteral("stop-on-failures")},
         nullptr,
         "stop when three photos in a row fail (default: go on)"},
        {{QStringLiteral("max-failures")},
         "N",
         "exit with 0 when at most N photos failed (default 0): a shard with a few bad photos "
         "is done, and its report names them"},
        {{QStringLiteral("allow-missing-logo")},
         nullptr,
         "run even when a logo of the setting cannot be read (it is left off)"},
        {{QStringLiteral("quiet")}, nullptr, "print only failures and the summary"},
        {{QStringLiteral("verbose")},
         nullptr,
         "say what the run plans for: cores and memory, with the cgroup limits and CPU "
         "affinity found"},
        {{QStringLiteral("h"), QStringLiteral("help")}, nullptr, "show this help"},
        {{QStringLiteral("version")}, nullptr, "show the version"},
    };
    return table;
}

void addOptions(QCommandLineParser &parser)
{
    // Single letters can be joined: "-rq90" means -r and -q 90. A long name therefore needs two
    // dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options are also recognised after photos, as in "a.jpg -o out"; a photo whose name begins
    // with a dash has to follow "--".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setApplicationDescription(
        QStringLiteral("Watermarks photos in a batch, with a watermark setting of Orlisk."));
    for (const OptionInfo &info : optionTable()) {
        QCommandLineOption option(info.names, QString::fromUtf8(info.description));
        // The value name is what makes an option take a value; without one the parser treats it as
        // a flag.
        if (info.valueName)
            option.setValueName(QString::fromUtf8(info.valueName));
        parser.addOption(option);
    }
    // This option and the next are meant for completion scripts. They are left out of the table,
    // so that neither the help text nor the completion list shows them.
    QCommandLineOption listOptions(QStringLiteral("list-options"),
                                   QStringLiteral("print the options for shell completion"));
    listOptions.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(listOptions);
    QCommandLineOption listSettings(QStringLiteral("list-settings"),
                                    QStringLiteral("print the settings library's names"));
    listSettings.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(listSettings);
    parser.addPositionalArgument(
        QStringLiteral("PHOTO|FOLDER"),
        QStringLiteral("photos and folders to watermark, in this order; - as the only "
                       "photo reads it from standard input"),
        QStringLiteral("PHOTO|FOLDER..."));
}

// Reads a whole number between `low` and `high`, both included. Spaces around it are ignored;
// empty text, trailing letters as in "12px" and numbers too big for 64 bits give nullopt. Callers
// that narrow the result to int rely on their `high` to make that lossless.
std::optional<int64_t> wholeNumber(const QString &text, int64_t low, int64_t high)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Returns the format word in lower case, so " JPEG" gives "jpeg". "same" becomes the constant that
// stands for the source's format, and an unknown word gives nullopt. "jpg" and "jpeg" are kept
// apart, as are "tif" and "tiff".
std::optional<QString> formatValue(const QString &text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("same"))
        return kSameAsSourceFormat;
    static const QStringList words = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("gif"),
        QStringLiteral("bmp"),  QStringLiteral("pdf"),  QStringLiteral("webp"),
        QStringLiteral("avif"), QStringLiteral("jxl"),  QStringLiteral("heic")};
    if (words.contains(word))
        return word;
    return std::nullopt;
}

// Reads percent:W[xH], size:WxH or longest:N. The pattern accepts one or two numbers for each
// kind; the branches below then decide how many that kind takes and whether a zero is allowed.
std::optional<BatchCommand::Resize> resizeValue(const QString &text)
{
    // Sizes far beyond any photo are refused here rather than failing later.
    constexpr int64_t kMax = 1000000;
    static const QRegularExpression pattern(
        QStringLiteral("^(percent|size|longest):(\\d+)(?:x(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed().toLower());
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    // The pattern admits digits only, but the number can still exceed kMax: "percent:2000000" is
    // refused here.
    const auto first = wholeNumber(match.captured(2), 0, kMax);
    const bool hasSecond = match.hasCaptured(3) && !match.captured(3).isEmpty();
    // A missing second number repeats the first, so "percent:50" scales both sides to 50. The
    // branches that care whether it was typed must ask hasSecond, since `second` is filled either
    // way.
    const auto second = hasSecond ? wholeNumber(match.captured(3), 0, kMax) : first;
    if (!first || !second)
        return std::nullopt;
    BatchCommand::Resize resize;
    if (kind == QLatin1String("percent")) {
        // Zero percent of either side would leave no image.
        if (*first == 0 || *second == 0)
            return std::nullopt;
        resize.type = ResizeByPercentage;
        resize.width = *first;
        resize.height = *second;
    } else if (kind == QLatin1String("size")) {
        // Both numbers must be typed, but one of them may be 0: "size:0x600" passes with width 0
        // and height 600, while "size:0x0" and "size:800" are refused.
        if (!hasSecond || (*first == 0 && *second == 0))
            return std::nullopt;
        resize.type = ResizeToPixels;
        resize.width = *first;
        resize.height = *second;
    } else {
        // One number only: "longest:2048" passes, "longest:2048x100" does not.
        if (hasSecond || *first == 0)
            return std::nullopt;
        resize.type = ResizeLongerSide;
        resize.longerSide = *first;
    }
    return resize;
}

std::optional<ExifChoice> metadataValue(const QString &text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("all"))
        return ExifIncludeAll;
    if (word == QLatin1String("copyright"))
        return ExifCopyrightOnly;
    if (word == QLatin1String("no-gps"))
        return ExifExcludeGeolocation;
    if (word == QLatin1String("none"))
        return ExifExcludeAll;
    return std::nullopt;
}

// A refusal carries no command, while a successful parse carries a command and an empty error.
BatchCommandParse refuse(const QString &error)
{
    return BatchCommandParse{std::nullopt, error};
}

} // namespace

// --detect prints each mark on the photo's own line after a tab, and "-" for
// a photo without one: a mark that holds a control character would break
// that line, and a mark "-" would read as no mark at all.
QString unprintableMarkText(const QString &text)
{
    if (text == QLatin1String("-"))
        return QStringLiteral("The invisible mark text \"-\" is what --detect prints for a "
                              "photo without a mark; choose another text.");
    // Testing one UTF-16 unit at a time misses no control character, since they all lie below
    // U+00A0. A tab is reported as U+0009.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The invisible mark text contains the control character "
                                  "U+%1; it must be printable text.")
                .arg(
                    QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    // An empty string means that the text is accepted.
    return QString();
}

// Works on a copy of the options and changes only what the command line gave. The plain flags can
// switch something on but not off: without --dont-enlarge, a true value already in `options` stays
// true. The folder structure is settled last, because whether everything goes into one PDF can be
// asked only once the options above are final.
OutputOptions BatchCommand::applyTo(OutputOptions options) const
{
    if (!outputFolder.isEmpty()) {
        // A relative folder is resolved against the current directory. The path and the file
        // reference are made from the same cleaned text, so the two agree.
        options.OutputPath = QDir::cleanPath(QFileInfo(outputFolder).absoluteFilePath());
        options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    }
    if (format)
        options.OutputFormat = *format;
    if (quality)
        options.JPEGQuality = *quality;
    // Giving a pattern also switches renaming on, whatever the options said before.
    if (renamePattern) {
        options.Rename = true;
        options.RenameFormat = *renamePattern;
    }
    // The width and height are overwritten for every kind of resize, the longer side only for
    // longest:, so the other kinds leave its earlier value in place.
    if (resize) {
        options.ResizeImage = true;
        options.ResizeType = resize->type;
        options.ResizeWidth = resize->width;
        options.ResizeHeight = resize->height;
        if (resize->type == ResizeLongerSide)
            options.LongestsideSize = resize->longerSide;
    }
    // Tests whether a choice was made, not which one: --no-keep-aspect stores false, and that has
    // to be applied as well.
    if (keepAspect)
        options.AspectRatio = *keepAspect;
    if (dontEnlarge)
        options.DontEnlargeSmallImage = true;
    if (metadata)
        options.ExifDataToInclude = *metadata;
    if (combinePdf)
        options.CombineToSinglePDF = true;
    if (losslessJpeg)
        options.KeepJpegData = true;
    if (mark)
        options.InvisibleMark = *mark;
    // One PDF has no folder structure; a combine flag that the format ignores
    // leaves the folders to the other options.
    if (options.combinesIntoOnePdf())
        options.KeepDirectoryStructure = false;
    else if (keepFolders)
        options.KeepDirectoryStructure = true;
    return options;
}

// The checks run in a fixed order and the first one that fails gives the message. Requests for
// information come first, then the rules between options, then the single values, and at the end
// what a run needs as input and output. An option that was not given leaves its field at the
// default or empty.
BatchCommandParse parseBatchCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    // The parser expects the program's name as the first item and skips it, so one is put in
    // front; without it the first real argument would be lost. parse() only reports errors, where
    // process() would print them and end the program.
    if (!parser.parse(QStringList{QStringLiteral("orlisk-batch")} + arguments))
        return refuse(parser.errorText());

    BatchCommand command;
    // Help, version and the two lists return before any value is checked, so "--help --jobs x"
    // still shows the help. If several are given, the first in this order wins.
    if (parser.isSet(QStringLiteral("help"))) {
        command.action = BatchCommand::Action::Help;
        return BatchCommandParse{command, QString()};
    }
    if (parser.isSet(QStringLiteral("version"))) {
        command.action = BatchCommand::Action::Version;
        return BatchCommandParse{command, QString()};
    }
    if (parser.isSet(QStringLiteral("list-options"))) {
        command.action = BatchCommand::Action::ListOptions;
        return BatchCommandParse{command, QString()};
    }
    if (parser.isSet(QStringLiteral("list-settings"))) {
        command.action = BatchCommand::Action::ListSettings;
        return BatchCommandParse{command, QString()};
    }

    // value() gives an empty string for an option that is absent and also for one given an empty
    // value. Where the difference matters, the checks below ask isSet() as well. Of a repeated
    // option the last value counts.
    command.setting = parser.value(QStringLiteral("setting"));
    command.outputFolder = parser.value(QStringLiteral("output"));
    command.outputSettings = parser.value(QStringLiteral("output-settings"));
    command.copyrightFile = parser.value(QStringLiteral("copyright"));
    command.exifTool = parser.value(QStringLiteral("exiftool"));
    command.recursive = parser.isSet(QStringLiteral("recursive"));
    command.quiet = parser.isSet(QStringLiteral("quiet"));
    command.verbose = parser.isSet(QStringLiteral("verbose"));
    command.stopOnRepeatedFailures = parser.isSet(QStringLiteral("stop-on-failures"));
    command.allowMissingLogos = parser.isSet(QStringLiteral("allow-missing-logo"));
    command.dontEnlarge = parser.isSet(QStringLiteral("dont-enlarge"));
    command.combinePdf = parser.isSet(QStringLiteral("combine-pdf"));
    command.losslessJpeg = parser.isSet(QStringLiteral("lossless-jpeg"));
    command.keepFolders = parser.isSet(QStringLiteral("keep-folders"));
    command.inputs = parser.positionalArguments();
    command.filesFrom = parser.value(QStringLiteral("files-from"));
    command.nullSeparated = parser.isSet(QStringLiteral("null"));
    command.shard = parser.value(QStringLiteral("shard"));
    command.skipExisting = parser.isSet(QStringLiteral("skip-existing"));
    command.report = parser.value(QStringLiteral("report"));
    if (command.nullSeparated && command.filesFrom.isEmpty())
        return refuse(QStringLiteral("--null goes with --files-from."));
    // Catches an empty value, as an unset shell variable leaves behind. Without this check the
    // list would be ignored as if it had not been asked for.
    if (parser.isSet(QStringLiteral("files-from")) && command.filesFrom.isEmpty())
        return refuse(QStringLiteral("--files-from needs a file, or - for standard input."));
    if (parser.isSet(QStringLiteral("shard")) && command.shard.trimmed().isEmpty())
        return refuse(QStringLiteral("--shard takes K/N or env."));
    if (parser.isSet(QStringLiteral("shard-count"))) {
        // The upper limit also makes the narrowing to int below lossless.
        const auto count = wholeNumber(parser.value(QStringLiteral("shard-count")), 1, 1000000);
        if (!count)
            return refuse(QStringLiteral("--shard-count takes a number of shards from 1 up."));
        if (command.shard.isEmpty())
            return refuse(QStringLiteral("--shard-count goes with --shard env."));
        command.shardCount = int(*count);
    }
    // An empty name would otherwise look the same as no report at all.
    if (parser.isSet(QStringLiteral("report")) && command.report.isEmpty())
        return refuse(QStringLiteral("--report needs a file."));

    // Only an explicit list replaces the extensions that the command starts with.
    if (parser.isSet(QStringLiteral("extensions"))) {
        command.extensions = parser.value(QStringLiteral("extensions"));
        if (command.extensions.trimmed().isEmpty())
            return refuse(QStringLiteral("The extension list cannot be empty."));
    }
    if (parser.isSet(QStringLiteral("jobs"))) {
        const auto jobs = wholeNumber(parser.value(QStringLiteral("jobs")), 1, 1024);
        if (!jobs)
            return refuse(QStringLiteral("--jobs takes a number of photos from 1 to 1024."));
        command.jobs = int(*jobs);
    }
    if (parser.isSet(QStringLiteral("max-failures"))) {
        // Zero is a valid answer here, so it is the missing value of the result that marks bad
        // input, not a zero.
        const auto most = wholeNumber(parser.value(QStringLiteral("max-failures")), 0, INT_MAX);
        if (!most)
            return refuse(QStringLiteral("--max-failures takes a number of photos from 0 up."));
        command.maxFailures = int(*most);
    }
    if (parser.isSet(QStringLiteral("format"))) {
        // The result is stored before it is checked; a refusal drops the whole command, so an
        // empty format never leaves this function as if it had not been given.
        command.format = formatValue(parser.value(QStringLiteral("format")));
        if (!command.format)
            return refuse(QStringLiteral("Unknown format \"%1\"; use same, jpg, jpeg, png, tif, "
                                         "tiff, gif, bmp, pdf, webp, avif, jxl or heic.")
                              .arg(parser.value(QStringLiteral("format"))));
    }
    if (parser.isSet(QStringLiteral("quality"))) {
        // Quality 0 is allowed. The optional tells it apart from no --quality, which leaves the
        // quality of the other options untouched in applyTo().
        command.quality = wholeNumber(parser.value(QStringLiteral("quality")), 0, 100);
        if (!command.quality)
            return refuse(QStringLiteral("--quality takes a number from 0 to 100."));
    }
    if (parser.isSet(QStringLiteral("rename"))) {
        command.renamePattern = parser.value(QStringLiteral("rename"));
        // Only the test is trimmed; the pattern itself is kept with its spaces, since they may
        // belong to the file names.
        if (command.renamePattern->trimmed().isEmpty())
            return refuse(QStringLiteral("The rename pattern cannot be empty."));
    }
    if (parser.isSet(QStringLiteral("resize"))) {
        command.resize = resizeValue(parser.value(QStringLiteral("resize")));
        if (!command.resize)
            return refuse(QStringLiteral("Bad --resize \"%1\"; use percent:W[xH], size:WxH or "
                                         "longest:N with whole numbers.")
                              .arg(parser.value(QStringLiteral("resize"))));
    }
    // Three outcomes are possible: keep, do not keep, or no word on it. With neither flag
    // keepAspect stays empty, and applyTo() leaves the earlier setting alone.
    const bool keep = parser.isSet(QStringLiteral("keep-aspect"));
    const bool noKeep = parser.isSet(QStringLiteral("no-keep-aspect"));
    if (keep && noKeep)
        return refuse(QStringLiteral("--keep-aspect and --no-keep-aspect exclude each other."));
    if (keep || noKeep)
        command.keepAspect = keep;
    if (parser.isSet(QStringLiteral("metadata"))) {
        command.metadata = metadataValue(parser.value(QStringLiteral("metadata")));
        if (!command.metadata)
            return refuse(QStringLiteral("--metadata takes all, copyright, no-gps or none."));
    }
    // The text has to pass two tests: the payload's own rules first, then whether --detect could
    // print it on one line without confusion. Both messages get the option's name in front.
    if (parser.isSet(QStringLiteral("mark"))) {
        command.mark = parser.value(QStringLiteral("mark"));
        const QString refusal = MarkPayload::refusal(*command.mark);
        if (!refusal.isEmpty())
            return refuse(QStringLiteral("--mark: ") + refusal);
        const QString unprintable = unprintableMarkText(*command.mark);
        if (!unprintable.isEmpty())
            return refuse(QStringLiteral("--mark: ") + unprintable);
    }
    // Placed after the value checks, so a bad --jobs is refused here too, but before the demand
    // for an output folder, which reading marks does not need.
    if (parser.isSet(QStringLiteral("detect"))) {
        command.action = BatchCommand::Action::Detect;
        // Only photos and folders given as arguments count; a --files-from list alone does not
        // satisfy this check.
        if (command.inputs.isEmpty())
            return refuse(QStringLiteral("--detect needs photos or folders."));
        return BatchCommandParse{command, QString()};
    }
    // A settings file is enough, because applyTo() keeps the output path it finds in the options
    // when --output is absent.
    if (command.outputFolder.isEmpty() && command.outputSettings.isEmpty())
        return refuse(QStringLiteral("No output folder: give --output DIR."));
    // Either source of photos will do, and both may be given together.
    if (command.inputs.isEmpty() && command.filesFrom.isEmpty())
        return refuse(QStringLiteral("No photos or folders given."));
    return BatchCommandParse{command, QString()};
}

// Builds the help text from three parts: a fixed introduction, one line for each row of the option
// table, and fixed notes that end with the exit statuses. The two completion options do not
// appear, as they are not in the table.
QString batchCommandHelp()
{
    QString text = QStringLiteral(
        "Usage: orlisk-batch [options] PHOTO|FOLDER...\n"
        "       orlisk-batch [options] --files-from LIST [PHOTO|FOLDER...]\n"
        "Watermarks photos in a batch with a watermark setting of Orlisk and writes\n"
        "them, resized, renamed and re-encoded, into an output folder.\n\n"
        "Options:\n");
    for (const OptionInfo &option : optionTable()) {
        QString left;
        for (const QString &name : option.names) {
            if (!left.isEmpty())
                left += QStringLiteral(", ");
            // One letter gets one dash and a longer name two, the way the parser reads them.
            left += (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        }
        // Four spaces take the place of "-s, ", so the long names line up whether or not an option
        // has a short one.
        if (option.names.first().size() > 1)
            left.prepend(QStringLiteral("    "));
        if (option.valueName)
            left += QLatin1Char(' ') + QString::fromUtf8(option.valueName);
        // Padding fills the left part to 34 characters but never cuts it. "-o, --output DIR" has
        // 16 and gets 18 spaces more; the line of --metadata has 40, so its description starts one
        // space after it.
        text += QStringLiteral("  ") + left.leftJustified(34) + QLatin1Char(' ') +
                QString::fromUtf8(option.description) + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\nFolders are imported with the extension list, with --recursive together with\n"
        "every folder below them; photos are added as given, in the order given, each\n"
        "once. The output options start from their defaults, or from --output-settings,\n"
        "and the flags given override them.\n"
        "\nLarge batches: every shard of a run reads the whole list and works on its\n"
        "own slice, numbering photos by their place in the whole list, so N shards\n"
        "writing into one folder give the files of one run. A combined PDF cannot be\n"
        "sharded. After a crash or a kill, the same command with --skip-existing\n"
        "writes only what is missing: outputs appear under their names only when\n"
        "complete.\n"
        "\nBefore the run, photos that share an output name (the later one replaces\n"
        "the earlier), options that contradict each other and logos that cannot be\n"
        "read are named on standard error; a logo that cannot be read stops the\n"
        "program unless --allow-missing-logo is given. A relative logo path is read\n"
        "from the folder of the setting file that names it.\n"
        "\nPipes: - as the only photo reads it from standard input (its format from\n"
        "its first bytes, named stdin.EXT), and -o - writes the single output to\n"
        "standard output, metadata included; the summary then goes to standard error.\n"
        "\nA photo named on the command line that does not exist is named on\n"
        "standard error and fails in its turn, like a missing photo of a list; the\n"
        "others are written.\n"
        "\nWith --mark, each output is read back once encoded; one whose mark does not\n"
        "come back (too small, too busy or too compressed for it) is kept but named\n"
        "on standard error and in the summary, and counts as a failed photo.\n"
        "\nWith --detect, nothing is written: each photo (folders give their photos, with\n"
        "the extension list) is printed with the text of its invisible mark, or \"-\".\n"
        "A path or text that holds a control character (a tab, a line break) or\n"
        "begins with \" is printed in double quotes, with \\t, \\n, \\r, \\\\, \\\" and\n"
        "\\xHH for the others; every other path is printed as its bytes are.\n"
        "Its exit status is 0 when every photo carried a mark, 1 when some did not,\n"
        "2 for bad usage or a photo that cannot be read.\n"
        "\n");
    // Appended from the exit status code rather than written out here, so the help follows that
    // table when it changes.
    text += exitStatusTable();
    return text;
}

// Gives one line for each table row, with three fields parted by tabs: the names joined by spaces,
// the value name, and the description. A reader can split at the tabs, so no text in the table may
// hold a real tab or line break.
QString batchCommandOptionList()
{
    QString text;
    for (const OptionInfo &option : optionTable()) {
        QStringList names;
        for (const QString &name : option.names)
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        // A flag has no value name and leaves the middle field empty, so two tabs follow "-r
        // --recursive" and the description is still the third field. The null pointer is replaced
        // by an empty string for this.
        text += names.join(QLatin1Char(' ')) + QLatin1Char('\t') +
                QString::fromUtf8(option.valueName ? option.valueName : "") + QLatin1Char('\t') +
                QString::fromUtf8(option.description) + QLatin1Char('\n');
    }
    return text;
}
