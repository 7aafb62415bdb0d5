// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SafeSave.h"

#include "assembler/FileNames.h"
#include "files/FileErrors.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q5 {

namespace {

constexpr qsizetype ChunkBytes = 64 * 1024;
const QString BackupFormat = QStringLiteral("q5-save-backup-1");

// Closes its descriptor on every return path, so the early error returns need no cleanup. A failed
// open leaves -1 here, which is never closed. WriteBeside closes by hand instead, because there
// the result of close counts as a write error.
struct Descriptor {
    int Fd = -1;
    ~Descriptor()
    {
        if (Fd >= 0) ::close(Fd);
    }
};

SaveSystem& PosixSystem()
{
    static SaveSystem system;
    return system;
}

// Returns 0 or an errno. A write may take fewer bytes than offered, so the loop goes on from what
// was really taken: 150000 bytes go out as 65536, 65536 and 18928 if each write is complete.
int WriteAll(SaveSystem& system, int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const auto size = static_cast<size_t>(std::min(ChunkBytes, bytes.size() - done));
        const ssize_t count = system.Write(fd, bytes.constData() + done, size);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        // Without this, a write that takes nothing and reports no error would keep the loop
        // running forever.
        if (count == 0) return EIO;
        done += count;
    }
    return 0;
}

// Appends to bytes until end of file. After an error the part read so far is still in there, so
// callers must look at the result first.
int ReadAll(int fd, QByteArray& bytes)
{
    char buffer[ChunkBytes];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return 0;
        bytes.append(buffer, count);
    }
}

// The mode a new file gets from open(2): umask can only be read by setting it, which the
// workbench does on its one thread that writes files.
mode_t NewFileMode()
{
    // With a umask of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The atomic way: a temporary file in the same folder, renamed over the target once it
// is on the disk. couldNotCreate tells the caller that the folder refused the new file.
int WriteBeside(const QByteArray& target, mode_t mode, const QByteArray& bytes, SaveSystem& system,
                bool& couldNotCreate)
{
    const qsizetype slash = target.lastIndexOf('/');
    // "/home/a/prog.asm" becomes "/home/a/.prog.asm.XXXXXX". Without a slash lastIndexOf gives -1,
    // the folder part is empty and the file lands in the current folder. It must be the target's
    // own folder, since rename cannot cross file systems.
    QByteArray name = target.left(slash + 1) + '.' + target.mid(slash + 1) + ".XXXXXX";
    const int fd = system.CreateBeside(name.data());
    couldNotCreate = fd < 0;
    if (fd < 0) return errno;
    // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly; fchmod
    // ignores the umask, which is why NewFileMode has to apply it.
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (!error) error = WriteAll(system, fd, bytes);
    // Must come before the rename: otherwise a power failure could leave the target's name on a
    // file whose bytes never reached the disk.
    if (!error && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed even after an error, but the first error is the one reported.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(name.constData(), target.constData()) != 0) error = errno;
    if (error) ::unlink(name.constData());
    return error;
}

// One line of compact JSON, a newline, then the old bytes unchanged. JSON escapes line breaks
// inside strings, so the first newline always ends the header, whatever the file name or the old
// bytes contain. ReadSaveBackup relies on this.
QByteArray BackupBytes(const QByteArray& target, const QByteArray& oldBytes, const QByteArray& newBytes)
{
    const QJsonObject header{
        {QStringLiteral("format"), BackupFormat},
        {QStringLiteral("file"), DecodeFileName(target)},
        {QStringLiteral("started"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("newSize"), static_cast<double>(newBytes.size())},
        {QStringLiteral("newSha256"),
         QString::fromLatin1(QCryptographicHash::hash(newBytes, QCryptographicHash::Sha256).toHex())}};
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' + oldBytes;
}

// Puts the old bytes back over whatever part of the new ones reached the file.
int Restore(SaveSystem& system, int fd, const QByteArray& oldBytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (const int error = WriteAll(system, fd, oldBytes)) return error;
    if (::ftruncate(fd, oldBytes.size()) != 0) return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Order matters: read the old bytes, get the backup onto the disk, reserve space, and only then
// overwrite. An error before the overwriting returns with FileUnchanged still true; a later one
// goes through Restore.
SaveResult SaveInPlace(const QByteArray& target, const QByteArray& bytes, const QString& backupPath, SaveSystem& system)
{
    SaveResult result;
    // Opened without O_TRUNC, because the old bytes still have to be read from it.
    Descriptor file{::open(target.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK)};
    struct stat status {};
    if (file.Fd < 0 || ::fstat(file.Fd, &status) != 0) {
        result.ErrorNumber = errno;
        return result;
    }
    QByteArray oldBytes;
    if (const int error = ReadAll(file.Fd, oldBytes)) {
        result.ErrorNumber = error;
        return result;
    }
    // The backup lives in the user's data folder, not beside the file: the seam is the target's.
    const QByteArray backup = EncodeFileName(backupPath);
    bool couldNotCreate = false;
    if (const int error =
            WriteBeside(backup, 0600, BackupBytes(target, oldBytes, bytes), PosixSystem(), couldNotCreate)) {
        result.ErrorNumber = error;
        return result;
    }
    system.Reached(SaveStep::BackupWritten);

    // Blocks reserved up front: a full disk then ends the save before a byte is changed.
    // File systems without reservations rely on the backup alone.
    int error = 0;
    // Only a growing file needs new blocks. KEEP_SIZE leaves the visible length alone, so a kill
    // right after this still finds the old content. On refusal nothing has been changed yet and
    // the backup can go.
    if (bytes.size() > oldBytes.size() && ::fallocate(file.Fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        result.ErrorNumber = errno;
        ::unlink(backup.constData());
        return result;
    }
    system.Reached(SaveStep::SpaceReserved);
    // Written over the old bytes first and cut to length after, so the file never passes
    // through empty.
    if (::lseek(file.Fd, 0, SEEK_SET) != 0) error = errno;
    if (!error) error = WriteAll(system, file.Fd, bytes);
    if (!error) system.Reached(SaveStep::NewBytesWritten);
    // When 5000 old bytes are replaced by 3000 new ones, the last 2000 old ones are still there
    // until this cut.
    if (!error && ::ftruncate(file.Fd, bytes.size()) != 0) error = errno;
    if (!error) system.Reached(SaveStep::Truncated);
    if (!error && ::fsync(file.Fd) != 0) error = errno;
    if (!error) {
        system.Reached(SaveStep::Synced);
        ::unlink(backup.constData());
        return result;
    }
    result.ErrorNumber = error;
    // The backup is removed only once the old bytes are synced back. ErrorNumber keeps the error
    // that stopped the save, not one from Restore.
    if (Restore(system, file.Fd, oldBytes) == 0) {
        ::unlink(backup.constData());
    } else {
        result.FileUnchanged = false;
        result.BackupKept = true;
    }
    return result;
}

}  // namespace

ssize_t SaveSystem::Write(int fd, const char* data, size_t size) { return ::write(fd, data, size); }

int SaveSystem::CreateBeside(char* nameTemplate) { return ::mkostemp(nameTemplate, O_CLOEXEC); }

SaveResult SaveFileSafely(const QString& path, const QByteArray& bytes, const QString& backupPath, SaveSystem& system)
{
    SaveResult result;
    // Through a link, the file it points to is saved and the link stays.
    const QFileInfo info(path);
    // exists() follows the link, so a link to nothing keeps its own path; canonicalFilePath would
    // be empty for it.
    const QString resolved = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray target = EncodeFileName(resolved);
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode))
            result.ErrorNumber = EISDIR;
        else
            result.Refusal = QStringLiteral(
                "ist keine gewöhnliche Datei (sondern eine Pipe, ein Gerät oder ein "
                "Socket) und wird nicht überschrieben");
        return result;
    }
    // A file the user may not write stays so, even where the folder would let us replace it.
    if (exists && ::access(target.constData(), W_OK) != 0) {
        result.ErrorNumber = errno;
        return result;
    }
    bool couldNotCreate = false;
    // An existing file keeps its permission bits, as the rename puts a new file in its place.
    const int error =
        WriteBeside(target, exists ? status.st_mode & 07777 : NewFileMode(), bytes, system, couldNotCreate);
    if (!error) return result;
    const bool folderLocked = error == EACCES || error == EPERM || error == EROFS;
    // Writing in place is riskier, so it is left to the one case that needs it: the folder refused
    // a new file and there is a file to open. Any other error, such as a full disk, came before
    // the rename took effect, so the target still has its old content.
    if (!(couldNotCreate && folderLocked && exists)) {
        result.ErrorNumber = error;
        return result;
    }
    return SaveInPlace(target, bytes, backupPath, system);
}

SaveResult SaveFileSafely(const QString& path, const QByteArray& bytes, const QString& backupPath)
{
    return SaveFileSafely(path, bytes, backupPath, PosixSystem());
}

QString SaveFailureMessage(const QString& path, const SaveResult& result)
{
    // Meant for failed results only. A refusal carries no errno, so it goes first.
    const QString reason = result.Refusal.isEmpty() ? GermanFileError(result.ErrorNumber) : result.Refusal;
    if (result.FileUnchanged)
        return FileMessage(path, reason + QStringLiteral("; die Datei auf der Platte ist unverändert"));
    return FileMessage(path,
                       reason +
                           QStringLiteral("; die Datei auf der Platte ist unvollständig. Ihr alter Inhalt "
                                          "ist gesichert und wird beim nächsten Start angeboten"));
}

std::optional<SaveBackup> ReadSaveBackup(const QString& backupPath)
{
    Descriptor file{::open(EncodeFileName(backupPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    QByteArray bytes;
    if (file.Fd < 0 || ReadAll(file.Fd, bytes) != 0) return std::nullopt;
    // A file without a newline gives -1 and is turned down below, as is a header that is not valid
    // JSON, since its format then reads as empty.
    const qsizetype end = bytes.indexOf('\n');
    const QJsonObject header = QJsonDocument::fromJson(bytes.left(end)).object();
    if (end < 0 || header.value(QStringLiteral("format")).toString() != BackupFormat) return std::nullopt;
    SaveBackup backup;
    backup.File = header.value(QStringLiteral("file")).toString();
    backup.Started = QDateTime::fromString(header.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
    backup.NewSize = static_cast<qint64>(header.value(QStringLiteral("newSize")).toDouble());
    backup.NewHash = QByteArray::fromHex(header.value(QStringLiteral("newSha256")).toString().toLatin1());
    backup.OldBytes = bytes.mid(end + 1);
    return backup;
}

// Old content means the save was stopped before its first change or after a full restore; new
// content means only the backup's removal was missing. A mixture matches neither, and a file that
// cannot be read counts as not whole, so its backup is not written off.
bool FileIsWhole(const SaveBackup& backup)
{
    Descriptor file{::open(EncodeFileName(backup.File).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    QByteArray bytes;
    if (file.Fd < 0 || ReadAll(file.Fd, bytes) != 0) return false;
    if (bytes == backup.OldBytes) return true;
    // The size is compared first, which spares the hash for most mixtures of different length.
    return bytes.size() == backup.NewSize &&
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == backup.NewHash;
}

}  // namespace q5
