#pragma once
// "Read Invisible Mark…": reads the invisible mark of the selected photo on a
// worker thread and tells what it found in an alert on the window.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class MarkReadCommand : public QObject {
    Q_OBJECT
public:
    MarkReadCommand(QWidget *window, std::function<QString()> selectedPath);

    void ReadInvisibleMark();
    bool isReading() const { return m_reading; }

signals:
    // The alert's texts, once it has been shown.
    void markShown(const QString &message, const QString &informative);

private:
    QWidget *m_window;
    std::function<QString()> m_selectedPath;
    bool m_reading = false;
};
