#pragma once
// Gives every control of a window that shows no text of its own a name
// screen readers can say: a field takes the text of the label it belongs to,
// an icon-only button its tooltip (and a named one without a tooltip gets its
// name as the tooltip). Installed on the application, it names each window as
// it is first shown.

#include <QObject>

class QWidget;

class AccessibleNames : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Names the controls below `window` that have no name yet.
    static void apply(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
