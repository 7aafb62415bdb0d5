// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "assembler/Assembler.h"
#include "dialogs/UserDialogs.h"
#include "files/RecoveryFolder.h"
#include "files/SafeSave.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

using namespace q5;

// Recovery copies: while the text has unsaved changes, a copy of it waits in the user's
// data folder, so a crash, a kill or a power cut loses at most the last few seconds. The
// next start offers what such a run left behind: first the old bytes of a save it did not
// finish, then its unsaved text.

namespace {

const QString AskAgainNote =
    QStringLiteral("(„Nein“ verwirft die Sicherung, „Abbrechen“ fragt beim nächsten Start wieder.)");

QString GermanTime(const QDateTime& time)
{
    return QLocale(QLocale::German).toString(time.toLocalTime(), QStringLiteral("dd.MM.yyyy, HH:mm:ss"));
}

}  // namespace

void MainWindow::KeepRecoveryCopy()
{
    m_recoveryTimer->stop();
    // Undone back to what was saved, the text needs no copy any more.
    if (!Memo1->Modified()) {
        m_recovery->Drop();
        return;
    }
    m_recovery->Keep({m_assembler.SourceFileName, Save1->isEnabled(), QDateTime::currentDateTime(), Memo1->Lines()});
}

void MainWindow::DropRecoveryCopy()
{
    m_recoveryTimer->stop();
    m_recovery->Drop();
}

void MainWindow::OfferRecoveredWork()
{
    bool editorTaken = false;  // one text fits the editor; the others wait for the next start
    for (const auto& orphan : TakeOrphanedSessions(DefaultRecoveryFolder())) {
        OfferSaveBackup(*orphan);
        if (!editorTaken) editorTaken = OfferRecoveryCopy(*orphan);
    }
}

void MainWindow::OfferSaveBackup(OrphanedSession& orphan)
{
    const std::optional<SaveBackup> backup = orphan.Backup();
    if (!backup) return;
    // Killed before the first byte changed or after the last: the file is whole.
    if (FileIsWhole(*backup)) {
        orphan.DropBackup();
        return;
    }
    const QString question =
        QStringLiteral(
            "Das Speichern von %1 wurde am %2 unterbrochen; die Datei ist unvollständig. Ihr alter Inhalt "
            "ist gesichert.\n\nDen alten Inhalt wiederherstellen?\n")
            .arg(backup->File, GermanTime(backup->Started)) +
        AskAgainNote;
    switch (m_dialogs.Ask(this, question, MessageIcon::Warning, true)) {
    case Answer::Yes:
        // Written with a backup of its own: the orphan's stays until the file is whole again.
        if (const SaveResult result = SaveFileSafely(backup->File, backup->OldBytes, m_recovery->BackupPath());
            !result.Saved()) {
            m_dialogs.Tell(this, SaveFailureMessage(backup->File, result), MessageIcon::Error);
            return;
        }
        orphan.DropBackup();
        return;
    case Answer::No: orphan.DropBackup(); return;
    case Answer::Cancel: return;
    }
}

bool MainWindow::OfferRecoveryCopy(OrphanedSession& orphan)
{
    const std::optional<RecoveryCopy> copy = orphan.Copy();
    if (!copy) return false;
    const QString question = QStringLiteral(
                                 "Das Programm wurde beendet, ohne dass diese Änderungen gespeichert "
                                 "waren:\n\n%1\nStand: %2\n\nWiederherstellen?\n")
                                 .arg(copy->FileName, GermanTime(copy->Written)) +
        AskAgainNote;
    switch (m_dialogs.Ask(this, question, MessageIcon::Question, true)) {
    case Answer::Yes:
        RestoreCopy(*copy);
        orphan.DropCopy();
        return true;
    case Answer::No: orphan.DropCopy(); return false;
    case Answer::Cancel: return false;
    }
    return false;
}

void MainWindow::RestoreCopy(const RecoveryCopy& copy)
{
    ForgetAssembly();
    Memo1->SetLines(copy.Lines);
    Memo1->MarkRestored();
    m_assembler.SourceFileName = copy.FileName;
    if (copy.HasFile) m_openDirectory = QFileInfo(copy.FileName).absolutePath();
    Save1->setEnabled(copy.HasFile);
    UpdateTitle();
    ShowErrorList(false);
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    // Now this run's own copy: the orphan's goes once this one is on the disk.
    KeepRecoveryCopy();
}
