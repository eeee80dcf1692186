#pragma once
// The command line of the headless batch program, parsed and checked: what
// to run, on which photos, with which options. Parsing touches no file; the
// program loads the named files afterwards.

#include "batch/imagelist.h"
#include "document/outputoptions.h"

#include <QString>
#include <QStringList>
#include <optional>

struct BatchCommand {
    enum class Action { Run, Help, Version, ListOptions, ListSettings, Detect };
    Action action = Action::Run;

    QString setting;               // a settings-library name or an .ors file
    QString outputFolder;          // empty: from the output settings file
    QString outputSettings;        // an OutputSettings.xml file
    QString copyrightFile;         // a Copyright.xml file
    QString exifTool;              // the ExifTool program; empty: look for it
    QStringList inputs;            // photos and folders, in the order given
    QString filesFrom;             // a list of photos, one a line; "-" for standard input
    bool nullSeparated = false;    // the list's paths end in NUL bytes, not newlines
    QString shard;                 // "K/N" or "env"; empty: the whole list
    std::optional<int> shardCount; // the number of shards for "env"
    bool skipExisting = false;
    QString report; // a JSON Lines file that gets one line per photo
    bool recursive = false;
    QString extensions = ImageList::allFormatsExtensionList(); // every format read
    int jobs = 0;                                              // 0: all cores
    bool quiet = false;
    bool verbose = false; // say what the run found and plans for
    bool stopOnRepeatedFailures = false;
    int maxFailures = 0;            // failed photos a run may have and still count as done
    bool allowMissingLogos = false; // run even when a logo cannot be read

    // Output options given as flags; each overrides the output settings file.
    std::optional<QString> format; // an OutputFormat value
    std::optional<int64_t> quality;
    std::optional<QString> renamePattern;
    struct Resize {
        ResizeTypeCode type = ResizeByPercentage;
        int64_t width = 0;
        int64_t height = 0;
        int64_t longerSide = 0;
    };
    std::optional<Resize> resize;
    std::optional<bool> keepAspect;
    bool dontEnlarge = false;
    std::optional<ExifChoice> metadata;
    bool combinePdf = false;
    bool losslessJpeg = false;
    bool keepFolders = false;
    std::optional<QString> mark; // the invisible mark's text

    // `base` with the flags of this command applied.
    OutputOptions applyTo(OutputOptions base) const;
};

struct BatchCommandParse {
    std::optional<BatchCommand> command;
    QString error; // why the command line was refused
};

// `arguments` without the program name.
BatchCommandParse parseBatchCommand(const QStringList &arguments);
// The text of --help.
// Why `text` cannot be an invisible mark that --detect prints on one line:
// it holds a control character, or it is "-", which stands for no mark.
// Empty when it can.
QString unprintableMarkText(const QString &text);

QString batchCommandHelp();
// One line per option, for shell completion: its names ("-s --setting"), a tab,
// its value name (empty for a flag), a tab and its description.
QString batchCommandOptionList();
