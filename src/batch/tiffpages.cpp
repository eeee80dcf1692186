#include "batch/tiffpages.h"

#include <QFile>
#include <cstdarg>
#include <memory>
#include <tiffio.h>

namespace {

// Reading a page count is no place for libtiff's complaints about the tags
// of other pages; the decoder tells what matters.
int quiet(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};
struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};

// More directories than any real file holds: a bound for files crafted to
// chain without end.
constexpr int kMostDirectories = 65536;

} // namespace

int tiffPageCount(const QString &path)
{
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        return 0;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFOpenExt(QFile::encodeName(path).constData(), "r", options.get()));
    if (!tiff)
        return 0;
    int pages = 0;
    for (int directory = 0; directory < kMostDirectories; ++directory) {
        uint32_t kind = 0;
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SUBFILETYPE, &kind);
        if ((kind & (FILETYPE_REDUCEDIMAGE | FILETYPE_MASK)) == 0)
            ++pages;
        if (!TIFFReadDirectory(tiff.get()))
            break;
    }
    return pages;
}
