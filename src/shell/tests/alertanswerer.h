#pragma once
// Answers the message boxes that come up while it lives, each with the button
// `pick` chooses (the first by default), and records "message|informative
// text" of every box it sees.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

struct AlertAnswerer {
    // The button to click on `box`; null leaves the box open.
    using Pick = std::function<QAbstractButton *(QMessageBox *box)>;

    QStringList seen;
    QTimer timer;

    explicit AlertAnswerer(Pick pick = firstButton)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, pick] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.append(box->text() + QLatin1Char('|') + box->informativeText());
            if (QAbstractButton *button = pick(box))
                button->click();
        });
        timer.start(10);
    }

    // The text of the last box seen, or nothing.
    QString last() const { return seen.isEmpty() ? QString() : seen.last(); }

    static QAbstractButton *firstButton(QMessageBox *box) { return box->buttons().first(); }
    static QAbstractButton *lastButton(QMessageBox *box) { return box->buttons().last(); }
    static Pick button(const QString &text)
    {
        return [text](QMessageBox *box) -> QAbstractButton * {
            for (QAbstractButton *candidate : box->buttons()) {
                if (candidate->text() == text)
                    return candidate;
            }
            return nullptr;
        };
    }
};
