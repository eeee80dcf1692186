#pragma once
// The checks a run's output options must pass before the run starts. Each
// failure carries the alert's message and informative text, shown with an
// "OK" button while the options window stays open.

#include "document/filereference.h"
#include "document/outputoptions.h"

#include <QString>
#include <functional>
#include <optional>

struct StartCheckFailure {
    QString message;
    QString informativeText;

    bool operator==(const StartCheckFailure &o) const
    {
        return message == o.message && informativeText == o.informativeText;
    }
};

// Turns the options' stored folder reference back into a folder path; empty
// when it does not resolve.
using FolderReferenceResolver = std::function<QString(const QByteArray &reference)>;

// Checks `options` in order: an output folder is given; it exists or can be
// created (creating it is the one side effect); the stored reference leads to
// the same folder and that folder can be written; with the longer-side mode,
// a longer side is given; the output format is one photos can be written as
// and the resize mode is known. Returns the first failure, or none.
std::optional<StartCheckFailure>
CheckOutputOptions(const OutputOptions &options,
                   const FolderReferenceResolver &resolve = FileReference::resolve);
