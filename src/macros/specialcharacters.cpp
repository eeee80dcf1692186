/*
 * Builds both character lists with one loop over 8-bit codes up to 255, which differ in their
 * first code and in whether spaces are removed. CharacterOfCode gives empty text for an unassigned
 * code, and Characters skips it.
 */
#include "macros/specialcharacters.h"

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; 0 marks unassigned codes.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString CharacterOfCode(int code)
{
    // Code 0x80 reads entry 0 and gives U+20AC, while 0xE9 is its own code point. Codes below 0x80
    // must not come here, as the index would be negative.
    const char16_t unit = code < 0xA0 ? kWindows1252High[code - 0x80] : char16_t(code);
    return unit == 0 ? QString() : QString(QChar(unit));
}

QStringList Characters(int first, bool dropSpaces)
{
    QStringList characters;
    for (int code = first; code <= 255; ++code) {
        QString character = CharacterOfCode(code);
        if (dropSpaces)
            character.remove(QChar(u' ')).remove(QChar(0x00A0));
        if (!character.isEmpty())
            characters.append(character);
    }
    return characters;
}

} // namespace

QStringList SpecialCharacterGrid()
{
    return Characters(161, true);
}

QStringList SpecialCharacterWindowItems()
{
    return Characters(128, false);
}
