#pragma once
// The user preferences the macros keep: the last auto number of a batch run
// and the last format used in the date format builder.

#include <QString>
#include <cstdint>
#include <optional>

namespace MacroPreferences {

// "LastAutoNumber": the number given to the last photo of the list by the
// last batch run that reached it; nothing before any such run.
std::optional<int64_t> LastAutoNumber();
void SetLastAutoNumber(int64_t number);

// "LastDateFormat": nothing when never set.
std::optional<QString> LastDateFormat();
// Stores the format and writes the preferences out at once.
void SetLastDateFormat(const QString &format);

} // namespace MacroPreferences
