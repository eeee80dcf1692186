#pragma once
// One long-lived ExifTool process in "-stay_open True -@ -" mode, fed one
// argument list at a time. Arguments that the argument-file syntax cannot
// carry byte for byte are run by a separate ExifTool process with a plain
// argument vector instead. Use from one thread only (the one that made it).

#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

class ExifToolProcess {
public:
    explicit ExifToolProcess(const QString &executable);
    ~ExifToolProcess();

    ExifToolProcess(const ExifToolProcess &) = delete;
    ExifToolProcess &operator=(const ExifToolProcess &) = delete;

    // Runs ExifTool with `arguments`; true when it reported the file written.
    bool run(const QStringList &arguments, QString *error);

    // The argument-file line that ExifTool reads back as exactly `argument`,
    // or an empty array when there is none (ExifTool's C-string lines turn
    // "$" and "@" into "\$" and "\@").
    static QByteArray argumentLine(const QString &argument);

private:
    bool runStayOpen(const QByteArray &lines, QString *error);
    bool runOnce(const QStringList &arguments, QString *error);
    bool ensureStarted(QString *error);
    static bool finish(const QByteArray &output, const QByteArray &messages, QString *error);
    void stop();

    QString m_executable;
    std::unique_ptr<QProcess> m_process;
};
