#include "macros/exiv2setup.h"

#include <QLoggingCategory>
#include <QString>
#include <exiv2/exiv2.hpp>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcExiv2, "orlisk.exiv2", QtWarningMsg)

// exiv2 prints "Warning:" and "Error:" lines to the terminal by default; a
// camera file with a broken maker note is common and no failure of ours.
void logExiv2Message(int level, const char *text)
{
    const QString message = QString::fromLocal8Bit(text).trimmed();
    if (level >= Exiv2::LogMsg::error)
        qCInfo(lcExiv2).noquote() << "error:" << message;
    else
        qCInfo(lcExiv2).noquote() << message;
}

} // namespace

void initializeExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setHandler(logExiv2Message);
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::XmpParser::initialize();
        // HEIF, AVIF and JPEG XL containers are ISO media files, which exiv2
        // reads only when asked to.
        Exiv2::enableBMFF(true);
    });
}
