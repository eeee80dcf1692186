#pragma once
// The application's icons, painted in code and looked up by the resource names
// the records carry ("Orlisk16", "Checkmark1", "x1", "Normal", ...).

#include <QIcon>
#include <QString>

class ShellIcons {
public:
    // An icon for a resource name; an unknown name gives an empty icon.
    // Glyphs in black and white are painted in the palette's text colour.
    static QIcon icon(const QString &resourceName);
    // The icon theme's icon of a freedesktop icon name, else `resourceName`'s
    // own icon (which may be empty: the action then shows its text only).
    static QIcon themed(const QString &themeName, const QString &resourceName = QString());
};
