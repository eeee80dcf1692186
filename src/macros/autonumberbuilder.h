#pragma once
// The rules of the auto-number builder: its three fields (number of digits,
// starting number, increment) become a token such as "<<AUTO:###1+1>>".

#include <QString>
#include <cstdint>

class AutoNumberBuilder {
public:
    static constexpr int kInitialDigits = 4;
    static constexpr int64_t kInitialStart = 1;
    static constexpr int64_t kInitialIncrement = 1;

    // A field's value: anything below 1, an empty field or text that is not
    // a number counts as 1.
    static int64_t FieldValue(const QString &fieldText);

    // "<<AUTO:", one "#" per digit the starting number does not fill, the
    // starting number, "+", the increment, ">>".
    static QString GenerateAutoMacro(int64_t digits, int64_t start, int64_t increment);

    // The text of the label under the fields.
    static QString Label(const QString &token);

    // The starting number for the "continue" box: one after the last run's
    // last number when ticked, 1 otherwise.
    static int64_t ContinueLastNumber(bool ticked);
};
