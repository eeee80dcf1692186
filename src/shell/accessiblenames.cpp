#include "accessiblenames.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QWidget>

namespace {

// "&Opacity:" reads as "Opacity".
QString spoken(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// A control a label can name: one that shows no text of its own.
bool nameable(QWidget *widget)
{
    return widget && widget->accessibleName().isEmpty() && !qobject_cast<QLabel *>(widget) &&
           (widget->focusPolicy() & Qt::TabFocus) &&
           !(qobject_cast<QAbstractButton *>(widget) &&
             !static_cast<QAbstractButton *>(widget)->text().isEmpty());
}

// A label without a buddy names the control that follows it in its layout,
// as a reader of the window sees it; it becomes that control's buddy, so its
// mnemonic reaches the control too.
void nameFromPrecedingLabels(QLayout *layout)
{
    QLabel *pending = nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            pending = label->buddy() || spoken(label->text()).isEmpty() ? nullptr : label;
            continue;
        }
        if (pending && nameable(widget)) {
            widget->setAccessibleName(spoken(pending->text()));
            pending->setBuddy(widget);
        }
        if (widget)
            pending = nullptr;
    }
}

// Every control of a layout item, widgets and nested layouts alike.
void controlsOf(QLayoutItem *item, QList<QWidget *> &found)
{
    if (QWidget *widget = item->widget()) {
        found.append(widget);
        const QList<QWidget *> inner = widget->findChildren<QWidget *>();
        found.append(inner);
    } else if (QLayout *layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            controlsOf(layout->itemAt(i), found);
    }
}

// A form row's label names the controls of its field that have no name: a
// row such as "Size:" holding a number and a unit names both "Size", and the
// reader tells them apart by their kind.
void nameFromFormRows(QFormLayout *form)
{
    for (int row = 0; row < form->rowCount(); ++row) {
        auto *label =
            qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)
                                       ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                       : nullptr);
        QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
        if (!label || !field || spoken(label->text()).isEmpty())
            continue;
        QList<QWidget *> controls;
        controlsOf(field, controls);
        bool first = true;
        for (QWidget *control : std::as_const(controls)) {
            if (!nameable(control) || control->parentWidget()->inherits("QAbstractSpinBox") ||
                control->parentWidget()->inherits("QComboBox"))
                continue;
            control->setAccessibleName(spoken(label->text()));
            if (first && !label->buddy())
                label->setBuddy(control);
            first = false;
        }
    }
}

} // namespace

void AccessibleNames::apply(QWidget *window)
{
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QWidget *field = label->buddy();
        if (field && field->accessibleName().isEmpty() && !spoken(label->text()).isEmpty())
            field->setAccessibleName(spoken(label->text()));
    }
    const QList<QLayout *> layouts = window->findChildren<QLayout *>();
    for (QLayout *layout : layouts)
        nameFromPrecedingLabels(layout);
    for (QLayout *layout : layouts)
        if (auto *form = qobject_cast<QFormLayout *>(layout))
            nameFromFormRows(form);
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!button->text().isEmpty())
            continue;
        if (button->accessibleName().isEmpty() && !button->toolTip().isEmpty())
            button->setAccessibleName(spoken(button->toolTip()));
        else if (button->toolTip().isEmpty() && !button->accessibleName().isEmpty())
            button->setToolTip(button->accessibleName());
    }
}

bool AccessibleNames::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow())
            apply(widget);
    }
    return QObject::eventFilter(watched, event);
}
