// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace q5 {

// The moments of an in-place save, in their order; a test ends the process at one of them.
enum class SaveStep { BackupWritten, SpaceReserved, NewBytesWritten, Truncated, Synced };

// What a save asks of the disk, so that a test can make a step fail or end the process there.
struct SaveSystem {
    virtual ~SaveSystem() = default;
    virtual ssize_t Write(int fd, const char* data, size_t size);  // ::write
    virtual int CreateBeside(char* nameTemplate);                  // mkostemp: a descriptor, or -1 with errno
    virtual void Reached(SaveStep /*step*/) {}
};

struct SaveResult {
    int ErrorNumber = 0;        // errno of the first failure; 0 when saved or refused
    QString Refusal;            // a reason of ours not to write (the file is no regular file)
    bool FileUnchanged = true;  // after a failure: the file on disk holds its old bytes
    bool BackupKept = false;    // after a failure: they are in the backup, for the next start
    bool Saved() const { return ErrorNumber == 0 && Refusal.isEmpty(); }
};

// Writes bytes as the new content of path. A temporary file beside it takes the bytes and
// replaces the file once all of them are on the disk. In a folder the user may not write,
// the file itself is written: its old bytes go to backupPath first and come back if any
// step fails, and a kill in between leaves them there for the next start.
SaveResult SaveFileSafely(const QString& path, const QByteArray& bytes, const QString& backupPath, SaveSystem& system);
SaveResult SaveFileSafely(const QString& path, const QByteArray& bytes, const QString& backupPath);

// The German message for a failed save, naming the path.
QString SaveFailureMessage(const QString& path, const SaveResult& result);

// What a backup knew when its save began.
struct SaveBackup {
    QString File;  // the file that was being written
    QDateTime Started;
    QByteArray OldBytes;
    qint64 NewSize = 0;
    QByteArray NewHash;  // SHA-256 of the new bytes
};

std::optional<SaveBackup> ReadSaveBackup(const QString& backupPath);
// Whether the file on disk holds either whole content: then the backup is of no more use.
bool FileIsWhole(const SaveBackup& backup);

}  // namespace q5
