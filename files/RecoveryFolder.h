// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SafeSave.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace q5 {

// The unsaved text of a run, as the editor held it.
struct RecoveryCopy {
    QString FileName;      // the text's file name at the time
    bool HasFile = false;  // Save would have written FileName (it had been opened or saved)
    QDateTime Written;     // when the copy was made
    QStringList Lines;
};

// The user's data folder for recovery copies and save backups. Tests point it elsewhere
// with XDG_DATA_HOME.
QString DefaultRecoveryFolder();

// This run's part of the recovery folder: a lock the system releases when the process
// ends, however it ends; the copy of the unsaved text; the backup of a save under way.
class RecoverySession {
public:
    explicit RecoverySession(QString folder);
    ~RecoverySession();  // a copy that is still there outlives the run: its text was never saved
    RecoverySession(const RecoverySession&) = delete;
    RecoverySession& operator=(const RecoverySession&) = delete;

    QString Id() const { return m_id; }
    bool Keep(const RecoveryCopy& copy);  // written atomically; false when the folder refused it
    void Drop();                          // the text was saved or deliberately discarded
    QString BackupPath() const;

private:
    QString m_folder;
    QString m_id;
    int m_lockFd = -1;
};

// What a run that ended without cleaning up left behind. Holding one holds its lock, so
// two workbenches starting together never offer the same copy.
class OrphanedSession {
public:
    OrphanedSession(QString folder, QString id, int lockFd);
    ~OrphanedSession();  // releases the lock; what is left stays for the next start
    OrphanedSession(const OrphanedSession&) = delete;
    OrphanedSession& operator=(const OrphanedSession&) = delete;

    std::optional<RecoveryCopy> Copy() const;
    std::optional<SaveBackup> Backup() const;
    QString BackupPath() const;
    void DropCopy();
    void DropBackup();

private:
    QString m_folder;
    QString m_id;
    int m_lockFd;
};

// The orphaned sessions of the folder, oldest first; the running ones are left alone.
std::vector<std::unique_ptr<OrphanedSession>> TakeOrphanedSessions(const QString& folder);

}  // namespace q5
