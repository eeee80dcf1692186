#pragma once
// A temporary folder for files whose names are not UTF-8 (a Latin-1
// "caf\xE9.jpg"). QTemporaryDir removes its folder through Qt, which can
// neither list nor remove such names, and would leave them behind.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ftw.h>

struct ByteNamedFolder : QTemporaryDir {
    QByteArray bytes() const { return QFile::encodeName(path()); }

    ~ByteNamedFolder()
    {
        if (!isValid())
            return;
        // Depth first, by the names' own bytes; QTemporaryDir then removes
        // the emptied folder itself.
        ::nftw(
            bytes().constData(),
            [](const char *file, const struct stat *, int, struct FTW *at) {
                return at->level > 0 ? std::remove(file) : 0;
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
};
