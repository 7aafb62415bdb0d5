// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

using namespace q5;

// The assemble command as the user sees it: status text, error list, gutter markers, the
// red line of the chosen entry, and when the emulator may be started.
class AssembleWindowTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    QTemporaryDir m_folder;
    const QColor Red{255, 0, 0};

    // Three pass-2 errors, on lines 2, 3 and 4.
    const QStringList m_faulty{"        MOVI R1, 5", "        FOO R1", "        MOVI R99, 1", "        LDW R1, 2 R2",
                               "        HALT"};

    QString StatusText() { return Window().findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(); }
    bool EmulatorOffered()
    {
        const bool item = Item("Emulator1")->isEnabled();
        if (item != Button("EmulateButton")->isEnabled()) qWarning("menu item and tool button disagree");
        return item && Button("EmulateButton")->isEnabled();
    }
    QList<int> RedLines()
    {
        QList<int> lines;
        for (int line = 1; line <= Editor().LineCount(); ++line)
            if (Editor().LineBackground(line) == std::optional<QColor>(Red)) lines << line;
        return lines;
    }
    void Assemble(const QStringList& lines)
    {
        Editor().SetLines(lines);
        Run("MenuAssemble");
    }

private slots:
    void init()
    {
        StartWorkbench();
        // Output files land beside the source: keep them out of the working directory.
        m_workbench->AssemblerState.SourceFileName = m_folder.filePath(QStringLiteral("test.asm"));
    }
    void cleanup() { StopWorkbench(); }

    void ErrorsBecomeListEntriesAndMarkers()
    {
        Editor().SetCaret(1, 3);
        Assemble(m_faulty);
        Editor().SetCaret(1, 3);
        Run("MenuAssemble");
        QCOMPARE(StatusText(), QStringLiteral("Die Datei enthält leider Fehler"));
        QCOMPARE(ListEntries(),
                 (QStringList{"Fehler in Zeile 2: Assemblerbefehl erwartet", "Fehler in Zeile 3: Register erwartet",
                              "Fehler in Zeile 4: ( erwartet"}));
        QVERIFY(ErrorList()->isVisible());
        QVERIFY(ErrorList()->isEnabled());
        QVERIFY(!EmulatorOffered());
        for (int line = 1; line <= 5; ++line) QCOMPARE(Editor().ErrorMarkersOn(line), (line >= 2 && line <= 4) ? 1 : 0);
        // Assembling again leaves nothing of the first run behind.
        QCOMPARE(ErrorList()->count(), 3);
        // The first entry is chosen and its line red, but the caret stays where it was.
        QCOMPARE(ErrorList()->currentRow(), 0);
        QCOMPARE(RedLines(), QList<int>{2});
        QCOMPARE(Editor().CaretLine(), 1);
        QCOMPARE(Editor().CaretColumn(), 3);
    }

    void ChoosingAnEntryFollowsItsMarkerAfterLinesWereInserted()
    {
        Assemble(m_faulty);
        ErrorList()->setCurrentRow(2);
        QCOMPARE(Editor().CaretLine(), 4);
        QCOMPARE(Editor().CaretColumn(), 1);
        QCOMPARE(RedLines(), QList<int>{4});

        // Two new lines above the errors: the markers move with their lines.
        Editor().SetCaret(1, 1);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        QCOMPARE(Editor().ErrorMarkersOn(6), 1);
        QCOMPARE(RedLines(), QList<int>{6});
        ErrorList()->setCurrentRow(0);
        QCOMPARE(Editor().CaretLine(), 4);
        QCOMPARE(RedLines(), QList<int>{4});
        QCOMPARE(ListEntries().first(), QStringLiteral("Fehler in Zeile 2: Assemblerbefehl erwartet"));
    }

    // The first entry is chosen without the user; choosing it again must still lead to its line.
    void AClickOrEnterOnTheChosenEntryJumpsToItsLine_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter") << "Enter";
    }
    void AClickOrEnterOnTheChosenEntryJumpsToItsLine()
    {
        QFETCH(QString, how);
        QStringList lines(300, QStringLiteral("        HALT"));
        lines[249] = QStringLiteral("        FOO R1");
        Assemble(lines);
        QCOMPARE(ErrorList()->count(), 1);
        QCOMPARE(Editor().CaretLine(), 1);
        QWidget* list = ErrorList()->viewport();
        const QPoint entry = ErrorList()->visualItemRect(ErrorList()->item(0)).center();
        if (how == QLatin1String("click")) {
            QTest::mouseClick(list, Qt::LeftButton, {}, entry);
        } else if (how == QLatin1String("double click")) {
            QTest::mouseClick(list, Qt::LeftButton, {}, entry);
            QTest::keyClick(Editor().InputWidget(), Qt::Key_Home, Qt::ControlModifier);
            QTest::mouseDClick(list, Qt::LeftButton, {}, entry);
        } else {
            ErrorList()->setFocus();
            QTest::keyClick(ErrorList(), Qt::Key_Return);
        }
        QCOMPARE(Editor().CaretLine(), 250);
        QCOMPARE(Editor().CaretColumn(), 1);
        QCOMPARE(RedLines(), QList<int>{250});
    }

    // A syntax fault does not hide a value out of range on the same line: the line gets
    // both entries and a marker for each.
    void TwoErrorsOnOneLineGiveTwoMarkers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("immediate") << "        MOVI R1, 99 X";
        QTest::newRow("offset") << "        LDW R1, 40(R2) X";
    }
    void TwoErrorsOnOneLineGiveTwoMarkers()
    {
        QFETCH(QString, line);
        Assemble({"        HALT", line, "        HALT"});
        QCOMPARE(ListEntries(),
                 (QStringList{"Fehler in Zeile 2: Fehlerhafte Syntax",
                              "Fehler in Zeile 2: Ungültige Zahl oder undefiniertes Label"}));
        QCOMPARE(Editor().ErrorMarkersOn(1), 0);
        QCOMPARE(Editor().ErrorMarkersOn(2), 2);
        QCOMPARE(Editor().ErrorMarkersOn(3), 0);
    }

    void ACleanSourceOffersTheEmulatorUntilTheTextChanges()
    {
        Assemble(m_faulty);
        Assemble({"; nur ein Kommentar", "", "        HALT"});
        QCOMPARE(StatusText(), QStringLiteral("Keine Fehler gefunden!"));
        QVERIFY(EmulatorOffered());
        QVERIFY(ErrorList()->isHidden());
        QCOMPARE(Editor().ErrorMarkersOn(2), 0);
        QVERIFY(RedLines().isEmpty());

        Type(QStringLiteral(" "));
        QVERIFY(!EmulatorOffered());
        QVERIFY(StatusText().isEmpty());
        QVERIFY(m_workbench->AssemblerState.Code.empty());  // nothing of the old text is left to load
    }

    // The editor is locked while the emulator window is open, but an option can still turn the
    // same text into a faulty one: closing the window offers exactly what the last assembly gave.
    void TheEmulatorWindowHoldsBackTheCommandUntilItCloses_data()
    {
        QTest::addColumn<bool>("byteOffsetAfter");
        QTest::addColumn<bool>("offeredAfterClose");
        QTest::newRow("clean again") << true << true;
        QTest::newRow("failed after an option change") << false << false;
    }
    void TheEmulatorWindowHoldsBackTheCommandUntilItCloses()
    {
        QFETCH(bool, byteOffsetAfter);
        QFETCH(bool, offeredAfterClose);
        Assemble({"        LDW R1, 20(R2)", "        HALT"});  // a byte offset: too far as a word offset
        QVERIFY(EmulatorOffered());
        Run("Emulator1");
        QVERIFY(m_workbench->Emuform.isVisible());
        QVERIFY(!EmulatorOffered());

        Run("Optionen1");
        auto* byteOffset = m_workbench->Form3.findChild<QCheckBox*>(QStringLiteral("ByteOffset"));
        if (byteOffset->isChecked() != byteOffsetAfter) QTest::mouseClick(byteOffset, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_workbench->Options.ByteOffset, byteOffsetAfter);
        Run("MenuAssemble");
        QCOMPARE(ErrorList()->count(), offeredAfterClose ? 0 : 1);
        QVERIFY(!EmulatorOffered());

        m_workbench->Emuform.close();
        QCOMPARE(EmulatorOffered(), offeredAfterClose);
    }

    void ADuplicateLabelStopsInPass1()
    {
        Assemble({"        HALT"});
        QVERIFY(EmulatorOffered());
        Editor().SetLines({"START:  MOVI R1, 5", "        HALT", "START:  HALT"});
        const QString statusBefore = StatusText();
        Run("MenuAssemble");
        QCOMPARE(m_dialogs->Messages, QStringList{QStringLiteral(" Fehler in Pass1 --> Abbruch !!!")});
        QCOMPARE(ListEntries(), QStringList{QStringLiteral("Fehler in Zeile 3: Mehrfach definiertes Label")});
        QCOMPARE(Editor().ErrorMarkersOn(3), 1);
        QCOMPARE(StatusText(), statusBefore);
        QVERIFY(!EmulatorOffered());
        QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("test.lst"))));
    }

    void AnOutputFileThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<bool>("listing");
        QTest::newRow("listing") << true;
        QTest::newRow("images") << false;
    }
    void AnOutputFileThatCannotBeWrittenIsReported()
    {
        QFETCH(bool, listing);
        m_workbench->Options.List_opt = listing;
        m_workbench->Options.ROMRAM_opt = !listing;
        m_workbench->AssemblerState.SourceFileName = m_folder.filePath(QStringLiteral("missing/test.asm"));
        Assemble({"        HALT"});
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY2(m_dialogs->Messages.first().startsWith(m_folder.filePath(QStringLiteral("missing/test."))),
                 qPrintable(m_dialogs->Messages.first()));
        // In German, as the rest of the workbench, where q5 gives the system's own text.
        QVERIFY2(m_dialogs->Messages.first().endsWith(QStringLiteral(": Datei oder Verzeichnis nicht gefunden")),
                 qPrintable(m_dialogs->Messages.first()));
        // A listing that failed stops the command before the emulator is offered; the images
        // are written after it was.
        QCOMPARE(EmulatorOffered(), !listing);
    }

    void NewAndOpenClearTheErrors()
    {
        Assemble(m_faulty);
        m_dialogs->Answers = {Answer::No};
        Run("Neu");
        QCOMPARE(ErrorList()->count(), 0);
        QVERIFY(ErrorList()->isHidden());
        QVERIFY(m_workbench->AssemblerState.Errors.Empty());
        QVERIFY(m_workbench->AssemblerState.Code.empty());

        Assemble(m_faulty);
        m_dialogs->Answers = {Answer::No};
        m_dialogs->FileNames = {QString()};
        Run("Load1");  // cancelled: the list is emptied, its markers gone
        QCOMPARE(ErrorList()->count(), 0);
        for (int line = 1; line <= 5; ++line) QCOMPARE(Editor().ErrorMarkersOn(line), 0);
    }

    // "Ja", then no save: the command stops, and the text keeps its errors with it.
    void NewAndOpenKeepTheErrorsWhenTheSaveDoesNotHappen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("saveAs");  // empty: Save As cancelled
        QTest::newRow("New, cancelled") << "Neu" << QString();
        QTest::newRow("New, failed") << "Neu"
                                     << "missing/dir/x.asm";
        QTest::newRow("Open, cancelled") << "Load1" << QString();
        QTest::newRow("Open, failed") << "Load1"
                                      << "missing/dir/x.asm";
    }
    void NewAndOpenKeepTheErrorsWhenTheSaveDoesNotHappen()
    {
        QFETCH(QString, command);
        QFETCH(QString, saveAs);
        Assemble(m_faulty);
        Type(QStringLiteral(" "));  // a change: the save question comes
        const QStringList entries = ListEntries();
        QVERIFY(!entries.isEmpty());
        m_dialogs->Answers = {Answer::Yes};
        m_dialogs->FileNames = {saveAs.isEmpty() ? QString() : m_folder.filePath(saveAs), QString()};
        Run(command.toLatin1().constData());
        QCOMPARE(ListEntries(), entries);
        QVERIFY(ErrorList()->isVisible());
        QCOMPARE(Editor().ErrorMarkersOn(2), 1);
    }
};

QTEST_MAIN(AssembleWindowTest)
#include "AssembleWindowTest.moc"
