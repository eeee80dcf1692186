#pragma once
// The application's icons, painted in code and looked up by the resource names
// the records carry ("Orlisk16", "Checkmark1", "x1", "Normal", ...).

#include <QIcon>
#include <QString>

class ShellIcons {
public:
    // An icon for a resource name; an unknown name gives an empty icon.
    static QIcon icon(const QString &resourceName);
};
