#pragma once
// The auto-number builder: number of digits, starting number and increment
// become a token such as "<<AUTO:###1+1>>", shown as it is built.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

class AutoNumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutoNumberDialog(QWidget *parent = nullptr);

    QString token() const;

private:
    // A field left below 1, empty or not a number shows 1 again, selected so
    // that the next key typed replaces it.
    void keepAtLeastOne(QLineEdit *field);
    void refresh();

    QLineEdit *m_digits;
    QLineEdit *m_start;
    QLineEdit *m_increment;
    QCheckBox *m_continue;
    QLabel *m_label;
};
