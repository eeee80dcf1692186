#pragma once
// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks) for the
// byte data in settings files. Decoding is strict: a character outside the
// alphabet, data after "=", or leftover bits that are not zero give no data.
// Missing padding is accepted.

#include <QByteArray>
#include <QString>
#include <optional>

QString encodeBase64(const QByteArray &data);
std::optional<QByteArray> decodeBase64(const QString &text);
