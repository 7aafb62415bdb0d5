// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SafeSave.h"
#include "tests/core/TempFolder.h"
#include "tests/core/files/KilledSave.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace q5;

namespace {

// A disk as a full one behaves for a file in a folder the user may not write: no file can
// be made beside it, and a write that would grow the file past limit bytes fails with
// ENOSPC after writing what fits. Bytes over old ones always fit, as on a real disk.
struct FullDiskInLockedFolder : SaveSystem {
    off_t Limit = 0;
    int CreateBeside(char*) override
    {
        errno = EACCES;
        return -1;
    }
    ssize_t Write(int fd, const char* data, size_t size) override
    {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at + off_t(size) <= Limit) return SaveSystem::Write(fd, data, size);
        if (at < Limit) return SaveSystem::Write(fd, data, size_t(Limit - at));
        errno = ENOSPC;
        return -1;
    }
};

QByteArray Program(int lines, char mark)
{
    QByteArray bytes;
    for (int line = 0; line < lines; ++line)
        bytes += QByteArray("L") + QByteArray::number(line) + ":  MOVI R1, " + mark + "\n";
    return bytes;
}

class SafeSaveTest : public TempFolderTest {
protected:
    SafeSaveTest() : TempFolderTest("q5-safe-save-") {}

    QString PathOf(const char* name) const { return QString::fromStdString((m_dir / name).string()); }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

}  // namespace

TEST_F(SafeSaveTest, ReplacesTheFileWholeAndKeepsItsModeAndLinks)
{
    const QString path = PathOf("prog.asm"), link = PathOf("link.asm");
    Write(path, "old\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(SaveFileSafely(link, "new\n", PathOf("backup")).Saved());
    EXPECT_EQ(Contents(path), "new\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_FALSE(QFile::exists(PathOf("backup")));
}

TEST_F(SafeSaveTest, RefusesWhatIsNoRegularFile)
{
    const QString fifo = PathOf("fifo.asm");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const SaveResult result = SaveFileSafely(fifo, "x\n", PathOf("backup"));
    EXPECT_FALSE(result.Saved());
    EXPECT_EQ(SaveFailureMessage(fifo, result),
              fifo +
                  ": ist keine gewöhnliche Datei (sondern eine Pipe, ein Gerät oder ein Socket) und wird nicht "
                  "überschrieben; die Datei auf der Platte ist unverändert");
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));
}

// A full disk in the middle of an in-place save: the old bytes come back, the message says
// so in German, and no backup is left to be offered.
TEST_F(SafeSaveTest, AFullDiskLeavesTheFileInPlaceUnchanged)
{
    const QString path = PathOf("prog.asm");
    const QByteArray old = Program(2000, '1'), bigger = Program(20000, '2');
    Write(path, old);
    FullDiskInLockedFolder disk;
    disk.Limit = old.size() + 1000;
    const SaveResult result = SaveFileSafely(path, bigger, PathOf("backup"), disk);
    EXPECT_EQ(result.ErrorNumber, ENOSPC);
    EXPECT_TRUE(result.FileUnchanged);
    EXPECT_EQ(SaveFailureMessage(path, result),
              path + ": Kein freier Speicherplatz auf dem Gerät; die Datei auf der Platte ist unverändert");
    EXPECT_EQ(Contents(path), old);
    EXPECT_FALSE(QFile::exists(PathOf("backup")));
    // Shorter text fits: written in place and cut to its length.
    EXPECT_TRUE(SaveFileSafely(path, "HALT\n", PathOf("backup"), disk).Saved());
    EXPECT_EQ(Contents(path), "HALT\n");
}

// A kill at any moment of a save leaves the file whole, or its old bytes in the backup, from
// which the next start puts them back.
TEST_F(SafeSaveTest, AKillAtAnyMomentLeavesTheOldOrTheNewContent)
{
    const QByteArray old = Program(20000, '1'), fresh = Program(12000, '2');
    struct Moment {
        const char* name;
        std::optional<SaveStep> step;
        int chunks;
        bool lockedFolder;
    } moments[] = {
        {"beside, mid-write", std::nullopt, 2, false},          {"after the backup", SaveStep::BackupWritten, -1, true},
        {"after reserving", SaveStep::SpaceReserved, -1, true}, {"mid-write", std::nullopt, 2, true},
        {"after writing", SaveStep::NewBytesWritten, -1, true}, {"after cutting", SaveStep::Truncated, -1, true},
        {"after syncing", SaveStep::Synced, -1, true},
    };
    int damaged = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const QString path = PathOf("prog.asm"), backupPath = PathOf("killed.backup");
        Write(path, old);
        QFile::remove(backupPath);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KilledSave killer;
            killer.Step = moment.step;
            killer.Chunks = moment.chunks;
            killer.LockedFolder = moment.lockedFolder;
            SaveFileSafely(path, fresh, backupPath, killer);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const QByteArray onDisk = Contents(path);
        if (onDisk == old || onDisk == fresh) continue;
        ++damaged;
        const std::optional<SaveBackup> backup = ReadSaveBackup(backupPath);
        ASSERT_TRUE(backup) << "a damaged file without its backup";
        EXPECT_EQ(backup->OldBytes, old);
        EXPECT_FALSE(FileIsWhole(*backup));
        ASSERT_TRUE(SaveFileSafely(backup->File, backup->OldBytes, PathOf("restore.backup")).Saved());
        EXPECT_EQ(Contents(path), old);
        EXPECT_TRUE(FileIsWhole(*backup));
    }
    EXPECT_GT(damaged, 0) << "no moment cut the file: the kills hit nothing";
}

// A real small full file system, where the system allows mounting one (root in CI).
TEST_F(SafeSaveTest, OnARealFullFileSystemTheFileStaysAsItWas)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const QString folder = PathOf("disk"), path = folder + "/prog.asm", backupPath = PathOf("disk.backup");
    const QByteArray old = Program(2000, '1'), bigger = Program(20000, '2');
    ASSERT_EQ(::mkdir(folder.toLocal8Bit().constData(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount namespace of its own: the tmpfs vanishes with the child.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=256k") != 0)
            ::_exit(77);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size()) ::_exit(10);
        file.close();
        int failures = 0;
        // Beside the file, then in place as in a folder the user may not write.
        const SaveResult beside = SaveFileSafely(path, bigger, backupPath);
        failures += beside.ErrorNumber != ENOSPC || !beside.FileUnchanged;
        FullDiskInLockedFolder locked;
        locked.Limit = 1 << 30;  // only the real disk is full
        const SaveResult inPlace = SaveFileSafely(path, bigger, backupPath, locked);
        failures += inPlace.ErrorNumber != ENOSPC || !inPlace.FileUnchanged;
        QFile again(path);
        failures += !again.open(QIODevice::ReadOnly) || again.readAll() != old;
        failures += QFile::exists(backupPath);
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed in the full file system";
}
