#pragma once
// Loads the translations for the user's language: Qt's own (standard buttons
// and dialogs) and the application's, looked for beside the program (a build
// folder) and in share/orlisk/translations of the prefix it is installed in.

#include <QLocale>
#include <QString>

namespace Translations {

// Installs the translators on the running application; English needs none.
void install(const QLocale &locale = QLocale());

// Where the application's .qm files are looked for, in order.
QStringList folders();

} // namespace Translations
