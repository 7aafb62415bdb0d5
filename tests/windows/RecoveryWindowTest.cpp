// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"
#include "files/RecoveryFolder.h"
#include "tests/core/files/KilledSave.h"

#include <QDir>
#include <QTemporaryDir>

using namespace q5;

// Unsaved text outlives the run that held it: a copy waits in the data folder while the
// text has changes, and the next start offers it back. A save cut short leaves the file's
// old bytes there, offered back as well.
class RecoveryWindowTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    QTemporaryDir m_dataHome;
    QTemporaryDir m_folder;

    QString Folder() const { return DefaultRecoveryFolder(); }
    int CopiesWaiting() const { return int(QDir(Folder()).entryList({QStringLiteral("*.text")}, QDir::Files).size()); }
    // The run ends while its text has changes; the next one starts and is asked.
    void StartAgain(std::deque<Answer> answers)
    {
        StopWorkbench();
        StartWorkbench();
        m_dialogs->Answers = std::move(answers);
        Window().OfferRecoveredWork();
    }
    void TypeAndWaitForTheCopy(const QString& text)
    {
        Type(text);
        QTRY_COMPARE_WITH_TIMEOUT(CopiesWaiting(), 1, 10000);
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit()); }
    void init()
    {
        QDir(Folder()).removeRecursively();
        StartWorkbench();
    }
    void cleanup() { StopWorkbench(); }

    void TheTextComesBackWithItsNameAndChanges()
    {
        const QString path = m_folder.filePath(QStringLiteral("prog.asm"));
        Write(path, "START:  HALT\n");
        m_dialogs->FileNames = {path};
        Run("Load1");
        Editor().SetCaret(1, 1);
        Type(QStringLiteral("; Gruss"));
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Tab);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        TypeAndWaitForTheCopy(QStringLiteral("x"));
        const QStringList lines = Editor().Lines();
        StartAgain({Answer::Yes});
        QCOMPARE(m_dialogs->Questions.size(), 1);
        QVERIFY2(m_dialogs->Questions.first().contains(path), qPrintable(m_dialogs->Questions.first()));
        QVERIFY(m_dialogs->Questions.first().contains(QStringLiteral("Stand: ")));
        QCOMPARE(Editor().Lines(), lines);
        QVERIFY(Editor().Modified());
        QCOMPARE(Editor().ChangeOf(1), LineChange::Modified);
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (") + path + u')');
        QVERIFY(Item("Save1")->isEnabled());
        QCOMPARE(CopiesWaiting(), 1);  // now this run's own, until saved
        Run("Save1");
        QCOMPARE(Contents(path), (lines.join(u'\n') + u'\n').toUtf8());
        QCOMPARE(CopiesWaiting(), 0);
        QVERIFY(!Editor().Modified());
        StartAgain({});
        QCOMPARE(m_dialogs->Questions, QStringList());
    }

    // "Nein" drops the copy, "Abbrechen" keeps it for the next start; a text without a file
    // comes back without one.
    void NoDiscardsTheCopyCancelKeepsIt()
    {
        TypeAndWaitForTheCopy(QStringLiteral("HALT"));
        StartAgain({Answer::Cancel});
        QCOMPARE(Editor().Lines(), QStringList{QString()});
        StartAgain({Answer::Yes});
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT")});
        QVERIFY(!Item("Save1")->isEnabled());
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (NoName.asm)"));
        StartAgain({Answer::No});
        QCOMPARE(Editor().Lines(), QStringList{QString()});
        StartAgain({});
        QCOMPARE(m_dialogs->Questions, QStringList());
    }

    // No copy outlives a text that was saved or deliberately dropped, nor one undone back
    // to what is saved.
    void SavedOrDiscardedTextLeavesNoCopy()
    {
        TypeAndWaitForTheCopy(QStringLiteral("HALT"));
        m_dialogs->FileNames = {m_folder.filePath(QStringLiteral("saved.asm"))};
        Run("Saveas1");
        QCOMPARE(CopiesWaiting(), 0);
        TypeAndWaitForTheCopy(QStringLiteral("X"));
        Run("Undo1");
        QCOMPARE(CopiesWaiting(), 0);
        TypeAndWaitForTheCopy(QStringLiteral("Y"));
        m_dialogs->Answers = {Answer::No};
        Run("Neu");
        QCOMPARE(CopiesWaiting(), 0);
        TypeAndWaitForTheCopy(QStringLiteral("Z"));
        m_dialogs->Answers = {Answer::No};
        QVERIFY(Window().close());
        QCOMPARE(CopiesWaiting(), 0);
    }

    // A copy of a run still going is its own: another workbench does not offer it.
    void ARunningWorkbenchKeepsItsCopy()
    {
        TypeAndWaitForTheCopy(QStringLiteral("HALT"));
        ScriptedDialogs otherDialogs;
        Workbench other(otherDialogs);
        other.Form1.OfferRecoveredWork();
        QCOMPARE(otherDialogs.Questions, QStringList());
    }

    // Killed while writing a file in place: the next start puts the old bytes back. The run
    // that dies is a save abandoned by an exception, which leaves what a kill leaves (no
    // fork: this process has threads).
    void ASaveCutShortIsOfferedBack()
    {
        struct Abandoned {};
        struct AbandonedSave : KilledSave {
            void Reached(SaveStep step) override
            {
                if (step == SaveStep::NewBytesWritten) throw Abandoned{};
            }
        };
        const QString path = m_folder.filePath(QStringLiteral("locked.asm"));
        QByteArray old;
        for (int line = 0; line < 20000; ++line) old += "        MOVI R1, 1\n";
        Write(path, old);
        {
            RecoverySession killed(Folder());
            AbandonedSave cut;
            QVERIFY_THROWS_EXCEPTION(Abandoned, SaveFileSafely(path, "        HALT\n", killed.BackupPath(), cut));
        }
        QVERIFY(Contents(path) != old);
        StartAgain({Answer::Yes});
        QCOMPARE(m_dialogs->Questions.size(), 1);
        QVERIFY2(m_dialogs->Questions.first().startsWith(QStringLiteral("Das Speichern von ") + path),
                 qPrintable(m_dialogs->Questions.first()));
        QCOMPARE(Contents(path), old);
        StartAgain({});
        QCOMPARE(m_dialogs->Questions, QStringList());
    }
};

QTEST_MAIN(RecoveryWindowTest)
#include "RecoveryWindowTest.moc"
