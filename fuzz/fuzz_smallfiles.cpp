// The smaller readers, chosen by the first byte: OutputSettings.xml,
// Copyright.xml, the tips file, colour texts and Base64 texts.
#include "document/base64.h"
#include "document/colortext.h"
#include "document/copyrightfile.h"
#include "document/filereference.h"
#include "document/outputsettingsfile.h"
#include "shell/tips.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the reader, so an empty input has nothing to pick with and data + 1
    // would point past it.
    if (size == 0)
        return 0;
    // The array borrows the fuzzer's memory without copying, so it must not outlive this call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0: {
        // Characters XML cannot carry are left out when writing; after that
        // one pass, a round trip changes nothing.
        OutputSettings settings;
        if (readOutputSettings(bytes, settings)) {
            const QByteArray written = writeOutputSettings(settings);
            OutputSettings again;
            // The two written forms are compared, not the input, which may differ from them in
            // layout or in characters left out.
            if (!readOutputSettings(written, again) || writeOutputSettings(again) != written)
                abort();
            (void)settings.toOutputOptions();
        }
        break;
    }
    case 1: {
        std::optional<CopyRightMetaData> record;
        // Reading can succeed and still leave no record, in which case there is nothing to write
        // back.
        if (readCopyright(bytes, record) && record) {
            const QByteArray written = writeCopyright(*record);
            std::optional<CopyRightMetaData> again;
            if (!readCopyright(written, again) || !again || writeCopyright(*again) != written)
                abort();
        }
        break;
    }
    case 2: {
        Tips tips;
        uint32_t state = 1;
        // A fixed seed and wrapping 32-bit arithmetic make the same input draw the same numbers,
        // so a crash can be repeated.
        tips.read(bytes, [&state] { return state = state * 1103515245u + 12345u; });
        for (int i = 0; i < 3; ++i)
            (void)tips.next();
        break;
    }
    case 3: {
        const QString text = QString::fromUtf8(bytes);
        bool fromHex = false;
        const QColor color = readColorText(text, &fromHex);
        (void)colorWithCSS(text);
        // Any text at all has to give a valid colour, even one that is no colour.
        if (!color.isValid())
            abort();
        (void)writeColorText(color);
        break;
    }
    case 4: {
        const QString text = QString::fromUtf8(bytes);
        if (auto decoded = decodeBase64(text)) {
            // The decoded bytes are compared, so the encoder need not reproduce the spelling of
            // the input.
            if (decodeBase64(encodeBase64(*decoded)) != decoded)
                abort();
        }
        (void)FileReference::resolve(bytes);
        break;
    }
    }
    return 0;
}
