#pragma once
// Number entry that never rewrites a number while it is being typed. A
// validator keeps out text that cannot become a number; the value is
// committed when editing finishes or typing pauses, and only then do the
// rules that rewrite the text (whole numbers, limits) apply.

#include <QLineEdit>
#include <QTimer>

class QAbstractSpinBox;

class NumberField : public QLineEdit {
    Q_OBJECT
public:
    // How long typing must pause before the value is committed.
    static constexpr int kPauseMs = 800;

    explicit NumberField(bool allowNegative, QWidget *parent = nullptr);

    // Commits what was typed since the last commit, if anything.
    void commitNow();

    // For spin boxes: their value changes only on commit (editing finished,
    // the arrows, or a pause in typing), not at every keystroke.
    static void commitOnPause(QAbstractSpinBox *box);

signals:
    // The text was edited and is now to be taken as a value.
    void committed();

private:
    QTimer m_pause;
    bool m_pending = false;
};
