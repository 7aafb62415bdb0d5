// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveryFolder.h"

#include "assembler/FileNames.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace q5 {

namespace {

// Keeps a session's text in a recovery folder and finds what ended sessions left there. The files
// of a session share its id and differ in suffix: lock, copy and backup. RecoverySession holds its
// lock for as long as it lives, so TakeOrphanedSessions, which tries the lock of every id it
// finds, gets those that nobody holds. An OrphanedSession then owns that lock while its copy and
// backup are read or dropped, and removes the lock file at the end if neither is left.
const QString CopyFormat = QStringLiteral("q5-recovery-copy-1");
const QString LockSuffix = QStringLiteral(".lock");
const QString CopySuffix = QStringLiteral(".text");
const QString BackupSuffix = QStringLiteral(".backup");

QString PathIn(const QString& folder, const QString& id, const QString& suffix) { return folder + u'/' + id + suffix; }

// A lock held by a process, never by a PID written into a file: the kernel drops it when
// the process dies, and a PID used again by another program cannot keep it.
int TakeLock(const QString& path)
{
    // O_CREAT lets a session be taken even if its lock file is gone. O_CLOEXEC keeps the
    // descriptor out of started programs, which would otherwise hold the lock on after this
    // process ends.
    const int fd = ::open(EncodeFileName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to this opening
    // of the file, so a second opening in the same process is refused too, and a program does not
    // take its own session for an orphan.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReleaseLock(const QString& path, int fd, bool remove)
{
    if (fd < 0) return;
    // Removed while the lock is still held: after the close another process could lock the file
    // and then lose it to this removal.
    if (remove) QFile::remove(path);
    ::close(fd);
}

QByteArray CopyBytes(const RecoveryCopy& copy)
{
    // The size in the header counts UTF-8 bytes, not characters: "ä" counts as 2. ReadCopy
    // compares it with the bytes after the header.
    const QByteArray text = copy.Lines.join(u'\n').toUtf8();
    const QJsonObject header{{QStringLiteral("format"), CopyFormat},
                             {QStringLiteral("file"), copy.FileName},
                             {QStringLiteral("hasFile"), copy.HasFile},
                             {QStringLiteral("written"), copy.Written.toUTC().toString(Qt::ISODateWithMs)},
                             {QStringLiteral("size"), static_cast<double>(text.size())}};
    // JSON escapes line breaks inside strings, so the first '\n' in the file ends the header even
    // if the file name contains one.
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' + text;
}

std::optional<RecoveryCopy> ReadCopy(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Becomes -1 when there is no header line; the end < 0 test below refuses such a file.
    const qsizetype end = bytes.indexOf('\n');
    const QJsonObject header = QJsonDocument::fromJson(bytes.left(end)).object();
    const QByteArray text = bytes.mid(end + 1);
    // A copy cut short is no copy of the text: refused rather than offered as if whole.
    if (end < 0 || header.value(QStringLiteral("format")).toString() != CopyFormat ||
        header.value(QStringLiteral("size")).toDouble() != static_cast<double>(text.size()))
        return std::nullopt;
    RecoveryCopy copy;
    copy.FileName = header.value(QStringLiteral("file")).toString();
    copy.HasFile = header.value(QStringLiteral("hasFile")).toBool();
    copy.Written = QDateTime::fromString(header.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    // Undoes the join in CopyBytes. An empty text gives one empty line, so a copy made from no
    // lines comes back with one.
    copy.Lines = QString::fromUtf8(text).split(u'\n');
    return copy;
}

}  // namespace

QString DefaultRecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

RecoverySession::RecoverySession(QString folder)
    : m_folder(std::move(folder)), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The folder has to exist before the lock is taken, since open creates the file but not its
    // directories.
    QDir().mkpath(m_folder);
    m_lockFd = TakeLock(PathIn(m_folder, m_id, LockSuffix));
}

RecoverySession::~RecoverySession()
{
    // While a copy exists its lock file stays beside it; after Drop both are gone.
    ReleaseLock(PathIn(m_folder, m_id, LockSuffix), m_lockFd, !QFile::exists(PathIn(m_folder, m_id, CopySuffix)));
}

bool RecoverySession::Keep(const RecoveryCopy& copy)
{
    // Made again if somebody cleared the folder while the program ran.
    if (!QDir(m_folder).exists()) QDir().mkpath(m_folder);
    return SaveFileSafely(PathIn(m_folder, m_id, CopySuffix), CopyBytes(copy), QString()).Saved();
}

void RecoverySession::Drop() { QFile::remove(PathIn(m_folder, m_id, CopySuffix)); }

QString RecoverySession::BackupPath() const { return PathIn(m_folder, m_id, BackupSuffix); }

// Takes over lockFd, which the destructor closes; the caller must not close it.
OrphanedSession::OrphanedSession(QString folder, QString id, int lockFd)
    : m_folder(std::move(folder)), m_id(std::move(id)), m_lockFd(lockFd)
{
}

OrphanedSession::~OrphanedSession()
{
    // Asked before the lock is released. If a copy or backup remains, the lock file stays and the
    // session can be taken again later.
    const bool empty = !QFile::exists(PathIn(m_folder, m_id, CopySuffix)) && !QFile::exists(BackupPath());
    ReleaseLock(PathIn(m_folder, m_id, LockSuffix), m_lockFd, empty);
}

std::optional<RecoveryCopy> OrphanedSession::Copy() const { return ReadCopy(PathIn(m_folder, m_id, CopySuffix)); }

std::optional<SaveBackup> OrphanedSession::Backup() const { return ReadSaveBackup(BackupPath()); }

QString OrphanedSession::BackupPath() const { return PathIn(m_folder, m_id, BackupSuffix); }

void OrphanedSession::DropCopy() { QFile::remove(PathIn(m_folder, m_id, CopySuffix)); }

void OrphanedSession::DropBackup() { QFile::remove(BackupPath()); }

std::vector<std::unique_ptr<OrphanedSession>> TakeOrphanedSessions(const QString& folder)
{
    // A session's copy and backup give it one place, by its oldest file.
    QList<QPair<QDateTime, QString>> sessions;
    // Time sorts newest first, and Reversed turns that into oldest first. Lock files are not
    // listed, so a lock without copy or backup gives no session.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QLatin1Char('*') + CopySuffix, QLatin1Char('*') + BackupSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries) {
        // Cuts off the last suffix, so the copy and the backup of a session give the same id.
        const QString id = entry.completeBaseName();
        const bool known =
            std::any_of(sessions.cbegin(), sessions.cend(), [&](const auto& s) { return s.second == id; });
        // The first file seen for an id is its oldest, so its time sets the session's place and a
        // later file adds nothing.
        if (!known) sessions.append({entry.lastModified(), id});
    }
    std::vector<std::unique_ptr<OrphanedSession>> orphans;
    for (const auto& [age, id] : sessions)
        if (const int fd = TakeLock(PathIn(folder, id, LockSuffix)); fd >= 0)
            orphans.push_back(std::make_unique<OrphanedSession>(folder, id, fd));
    return orphans;
}

}  // namespace q5
