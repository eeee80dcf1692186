#pragma once
// The ExifTool preference: which program copies metadata into the outputs.
// Empty means "look for it"; the dialog shows which program and version that
// gives before it is kept.

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class ExifToolDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExifToolDialog(QWidget *parent = nullptr);

    void accept() override;

private:
    void check();
    QString programFor(const QString &text) const;

    QLineEdit *m_path;
    QLabel *m_found;
    QDialogButtonBox *m_buttons;
    int m_query = 0; // answers to older queries are dropped
};
