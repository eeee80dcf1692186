#pragma once
// An output written under a private name beside its final one and moved into
// place only once it is complete, so that the final name only ever holds a
// finished file. The private name starts with ".orlisk-PID.HOST-" and keeps the
// final name's extension, so tools that go by the extension (ExifTool) can
// edit the file before it is committed, and files left by a process that
// was killed can be recognised and swept (sweepAbandonedOutputs). Every
// short or failed write is an error that names the system's reason.
// Use from one thread at a time.

#include <QString>
#include <memory>

class QIODevice;

// Whether the system error `systemError` means the storage failed rather than
// the file: full, over quota, read-only or broken. Such a failure says
// nothing about the photo; the same work may succeed on a retry.
bool isStorageError(int systemError);

class OutputFile {
public:
    explicit OutputFile(const QString &finalPath);
    ~OutputFile(); // removes the private file unless it was committed

    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool open(QString *error);
    // Where to write; valid between open() and finishWriting().
    QIODevice *device();
    // The system's reason why a write failed, or empty while all went well.
    QString writeError() const;
    // Where the file is until it is committed.
    QString temporaryPath() const { return m_temporaryPath; }
    // Writes out what is buffered, syncs it to the disk and closes it. After
    // this, others may edit or replace the file at temporaryPath().
    bool finishWriting(QString *error);
    // Moves the file to its final name, replacing what is there.
    bool commit(QString *error);
    // Moves the file to `path` only if no file has that name; false without
    // an error when one has, so the caller may try another name.
    bool commitWithoutReplacing(const QString &path, bool *taken, QString *error);
    void discard();
    // The system's reason for the last failure ("No space left on device").
    QString reason() const { return m_reason; }
    // The system's error number of the last failure; 0 while all went well.
    int systemError() const { return m_systemError; }
    // Whether the last failure was the storage's (see isStorageError).
    bool storageFailed() const { return isStorageError(m_systemError); }

private:
    class Device;

    QString failed(const QString &what, int systemError) const;

    QString m_finalPath;
    QString m_temporaryPath;
    std::unique_ptr<Device> m_device;
    bool m_committed = false;
    mutable QString m_reason;
    mutable int m_systemError = 0;
};

// Whether the storage of `folder` refuses a private file of `bytes` more: it
// is full, over quota, read-only or broken. For failures of other programs
// writing there, whose error numbers are not ours to read.
bool storageRefuses(const QString &folder, qint64 bytes);

// Removes the private files (see OutputFile) that processes of this machine
// no longer running left in `folder`; files of running processes, and of
// other machines writing into the same shared folder, are left alone.
void sweepAbandonedOutputs(const QString &folder);
// The host part of private names: a short hash of this machine's host name.
QString machineTag();
