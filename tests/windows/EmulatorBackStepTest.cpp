// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"
#include "RowTrace.h"

#include "emulator/FormatWord.h"
#include "emulator/MemoryGridCells.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace q5;

// Going back in the emulator window: "Step back" (F6), "Back to stop" (Shift+F6), when they
// are on, and what the window shows after them.
class EmulatorBackStepTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    const QStringList Counting = {"MOVI R1, 5", "ADDI R1, 1", "ADDI R1, 1", "HALT"};

    QPushButton* BackButton() { return Control<QPushButton>("BackBut"); }
    QPushButton* BackToStopButton() { return Control<QPushButton>("BackStopBut"); }
    bool BackButtonsOn() { return BackButton()->isEnabled() && BackToStopButton()->isEnabled(); }
    bool BackButtonsOff() { return !BackButton()->isEnabled() && !BackToStopButton()->isEnabled(); }
    QString StatusText() { return Window().findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&Emu(), key, modifiers);
    }
    QString TerminalText()
    {
        Settle();
        return Control<QPlainTextEdit>("Terminal")->toPlainText();
    }
    static QStringList ExampleLines(const QString& name)
    {
        QFile file(QStringLiteral(Q5_EXAMPLES_DIR "/") + name);
        if (!file.open(QIODevice::ReadOnly)) qFatal("no example %s", qPrintable(name));
        return QString::fromUtf8(file.readAll()).split(u'\n');
    }
    static int LineOf(const QStringList& lines, const QString& start, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].trimmed().startsWith(start)) return i + 1;
        qFatal("no line %s", qPrintable(start));
    }

    void MakeHandEdit(const QString& edit)
    {
        if (edit == QStringLiteral("register"))
            TypeIntoCell("regis", 3, 1, QStringLiteral("7"));
        else if (edit == QStringLiteral("memory"))
            TypeIntoCell("RAM", 0, 1, QStringLiteral("7"));
        else if (edit == QStringLiteral("carry"))
            QTest::mouseClick(Control<QLabel>("Label1"), Qt::LeftButton);
        else
            Click(qPrintable(edit));
    }
    // Every grid cell, the carry, the terminal and the display's value, as the user sees them.
    QStringList Shown()
    {
        Settle();
        QStringList all;
        for (const char* name : {"regis", "ROM", "RAM", "MMUGrid"}) {
            const WordGrid* grid = Grid(name);
            for (int row = 0; row < grid->Cells().rowCount(); ++row)
                for (int column = 0; column < grid->Cells().columnCount(); ++column)
                    all << grid->Cells().Text(row, column);
        }
        all << Control<QLabel>("carrylab")->text() << TerminalText() << QString::number(Machine().DisplayValue);
        return all;
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void TwoBackStepsShowTheMachineAsAfterTheFirstStep()
    {
        OpenEmulatorOn(Counting);
        for (int i = 0; i < 3; ++i) Click("Button2");
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0007"));
        Press(Qt::Key_F6);
        Press(Qt::Key_F6);
        Settle();
        QCOMPARE(StatusText(), QStringLiteral("1 Instruktion zurückgenommen"));
        QCOMPARE(Machine().PC, Word{2});
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0005"));
        QCOMPARE(Cell("regis", PcRow, 1), QStringLiteral("0x0002"));
        QCOMPARE(Cell("regis", IrRow, 1), QStringLiteral("0x3451"));
        QCOMPARE(Window().ActiveLine(), 2);
        QCOMPARE(Editor().LineBackground(2), std::optional<QColor>(QColor(192, 220, 192)));
        QVERIFY(BackButtonsOn());

        Click("BackBut");
        QCOMPARE(Machine().PC, Word{0});
        QCOMPARE(Window().ActiveLine(), 1);
        QVERIFY(BackButtonsOff());
        Press(Qt::Key_F8);  // the window kept the focus: the keys work on
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0005"));
        QVERIFY(BackButtonsOn());
    }

    // Where the focus is after Go, after a click into a grid and in the history window: the
    // key goes to the widget with the focus, as the keyboard delivers it.
    void TheFunctionKeysWorkAfterGoFromAGridAndInTheHistory_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("f8Steps");  // F7 to F9 act from the window and the history, not from a grid
        QTest::newRow("after Go") << QStringLiteral("Go") << true;
        QTest::newRow("grid") << QStringLiteral("grid") << false;
        QTest::newRow("history") << QStringLiteral("history") << true;
    }
    void TheFunctionKeysWorkAfterGoFromAGridAndInTheHistory()
    {
        QFETCH(QString, where);
        QFETCH(bool, f8Steps);
        OpenEmulatorOn({"MOVI R1, 5", "ADDI R1, 1", "ADDI R1, 1", "ADDI R1, 1", "HALT"});
        QWidget* target = nullptr;
        if (where == QStringLiteral("Go")) {
            Click("Button2");
            Click("goBut");
            target = Emu().focusWidget();
            QTest::keyClick(target, Qt::Key_F6, Qt::ShiftModifier);  // the run back: as after the step
            QCOMPARE(Machine().PC, Word{2});
            QCOMPARE(StatusText(), QStringLiteral("4 Instruktionen zurückgenommen"));  // no longer the run's count
        } else {
            for (int i = 0; i < 3; ++i) Click("Button2");
            if (where == QStringLiteral("grid")) {
                QTest::mouseClick(Grid("regis")->viewport(), Qt::LeftButton, {},
                                  Grid("regis")->CellRect(1, 1).center());
                target = Grid("regis");
                QCOMPARE(Emu().focusWidget(), target);
            } else {
                Click("HistBut");
                target = Emu().findChild<QWidget*>(QStringLiteral("HistoryTable"));
                QTest::mouseClick(static_cast<QAbstractScrollArea*>(target)->viewport(), Qt::LeftButton, {},
                                  QPoint(20, 10));
            }
        }
        QVERIFY(target);
        const Word before = Machine().PC;
        QTest::keyClick(target, Qt::Key_F8);
        QCOMPARE(Machine().PC, f8Steps ? Word(before + 2) : before);
        QTest::keyClick(target, Qt::Key_F6);  // back over the F8's step, or over the last click on "step"
        QCOMPARE(Machine().PC, f8Steps ? before : Word(before - 2));
    }

    // What a cell showed before the program first wrote it is part of what comes back: "XXXX"
    // in the register grid, an empty RAM cell. A value typed by hand is no write to undo.
    void SteppingBackOverAFirstWriteShowsTheCellUnwrittenAgain()
    {
        OpenEmulatorOn({"MOVI R2, 8", "LSLI R2, 12", "MOVI R1, 7", "STW R1, 2(R2)", "MOVI R3, 1", "HALT"});
        TypeIntoCell("regis", 3, 1, QStringLiteral("5"));
        const GridCell word = RamCellOf(0x8002);
        QCOMPARE(Cell("RAM", word.Row, word.Column), QString());
        Click("goBut");
        Settle();
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0007"));
        QCOMPARE(Cell("RAM", word.Row, word.Column), QStringLiteral("0x0007"));
        QTest::keyClick(Emu().focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        Settle();
        QCOMPARE(Machine().PC, Word{0});
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("XXXX"));
        QCOMPARE(Cell("regis", 2, 1), QStringLiteral("XXXX"));
        QCOMPARE(Cell("RAM", word.Row, word.Column), QString());
        QCOMPARE(Cell("regis", 3, 1), QStringLiteral("0x0005"));
        Click("Button2");
        QCOMPARE(Cell("regis", 2, 1), QStringLiteral("0x0008"));
        Click("BackBut");
        QCOMPARE(Cell("regis", 2, 1), QStringLiteral("XXXX"));
    }

    // Stepped back to before a click on "Interrupt": the click's request comes again before
    // the next instruction, so the button already shows the enable it will turn off.
    void BeforeAReplayedInterruptClickTheButtonIsOff()
    {
        Options().InterOPT = true;
        OpenEmulatorOn({"loop: ADDI R1, 1", "BR loop", ".ORG $100", "RFI"});
        auto* interrupt = Control<QPushButton>("IntBut");
        Click("Button2");
        Click("IntBut");
        QVERIFY(!interrupt->isEnabled());
        Click("Button2");
        QCOMPARE(Machine().PC, Word{0x100});
        Click("BackBut");
        QCOMPARE(Machine().PC, Word{2});
        QVERIFY(!interrupt->isEnabled());
        Click("Button2");  // the request arrives again, as before
        QCOMPARE(Machine().PC, Word{0x100});
        QVERIFY(!interrupt->isEnabled());
    }

    void TheBackButtonsAreOnOnlyWhileThereIsAStepToTakeBack_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("a register cell") << "register";
        QTest::newRow("a memory cell") << "memory";
        QTest::newRow("PC = 0") << "Button3";
        QTest::newRow("Clear RAM") << "RAM_but";
        QTest::newRow("Clear MMU") << "MMUBut";
        QTest::newRow("Clear Disp") << "Button5";
        QTest::newRow("the carry label") << "carry";
    }
    void TheBackButtonsAreOnOnlyWhileThereIsAStepToTakeBack()
    {
        QFETCH(QString, edit);
        Options().MMUopt = edit == QStringLiteral("MMUBut");
        OpenEmulatorOn({"loop: ADDI R1, 1", "BR loop"});
        QVERIFY(BackButtonsOff());
        Click("Button2");
        QVERIFY(BackButtonsOn());

        bool offDuringTheRun = false;
        m_pump.After(100, [&] {
            offDuringTheRun = BackButtonsOff();
            Click("Button4");
        });
        Click("goBut");
        QVERIFY(offDuringTheRun);
        QVERIFY(BackButtonsOn());

        MakeHandEdit(edit);
        QVERIFY(BackButtonsOn());  // a hand edit is a point on the timeline, no end of it
        QCOMPARE(BackButton()->toolTip(), QStringLiteral("Den zuletzt ausgeführten Befehl zurücknehmen (F6)"));
    }

    // A step back over a hand edit shows the machine as before it, a step forward makes it
    // again; the steps before it stay within reach.
    void AStepBackOverAHandEditRestoresTheValueBeforeIt_data()
    {
        TheBackButtonsAreOnOnlyWhileThereIsAStepToTakeBack_data();
    }
    void AStepBackOverAHandEditRestoresTheValueBeforeIt()
    {
        QFETCH(QString, edit);
        Options().MMUopt = edit == QStringLiteral("MMUBut");
        OpenEmulatorOn({"MOVI R2, 8", "LSLI R2, 12", "loop: ADDI R1, 1", "STW R1, 0(R2)", "BR loop"});
        m_pump.After(100, [&] { Click("Button4"); });
        Click("goBut");
        Click("BackBut");
        const QStringList beforeLast = Shown();
        Click("Button2");
        const QStringList beforeEdit = Shown();
        MakeHandEdit(edit);
        const QStringList afterEdit = Shown();
        Click("Button2");
        Click("BackBut");
        QCOMPARE(Shown(), afterEdit);
        Click("BackBut");  // over the edit and the instruction before it
        QCOMPARE(Shown(), beforeLast);
        Click("Button2");  // the edit comes again after the instruction
        QCOMPARE(Shown(), afterEdit);
        QVERIFY(edit == QStringLiteral("Button5") || edit == QStringLiteral("MMUBut") || afterEdit != beforeEdit);
        Click("BackStopBut");
        Click("BackStopBut");  // back to where Go began, past the edit
        QCOMPARE(Machine().PC, Word{0});
        QVERIFY(BackButtonsOff());
    }

    // A key typed during Go reaches the program through an interrupt; back over the handler,
    // the terminal and the display go back, and Go again replays the key.
    void BackOverAKeysInterruptTheTerminalAndDisplayGoBack()
    {
        Options().InterOPT = true;
        const QStringList source = ExampleLines(QStringLiteral("terminal-interrupt.asm"));
        const int handlerEnd = LineOf(source, QStringLiteral("RFI"));
        OpenEmulatorOn(source);
        QTest::mouseClick(Control<QCheckBox>("ROBox"), Qt::LeftButton);  // the terminal takes keys

        // A short run, so that the journal holds all of it.
        m_pump.After(200, [this] { QTest::keyClick(Control<QPlainTextEdit>("Terminal"), 'h'); });
        m_pump.After(400, [this] { Click("Button4"); });
        Click("goBut");
        QVERIFY(!Machine().Journal.Truncated());
        QCOMPARE(TerminalText(), QStringLiteral("h"));
        const Word shownAtStop = Machine().DisplayValue;
        ClickLine(handlerEnd);

        Press(Qt::Key_F6, Qt::ShiftModifier);  // stops on the breakpoint line: the RFI
        QCOMPARE(int(Machine().AddressLines[Machine().PC]), handlerEnd);
        QCOMPARE(TerminalText(), QStringLiteral("h"));
        QVERIFY(Machine().DisplayValue != shownAtStop);
        Press(Qt::Key_F6);  // before the write that took the character
        QCOMPARE(TerminalText(), QString());
        QCOMPARE(int(Machine().AddressLines[Machine().PC]), handlerEnd - 1);
        QCOMPARE(Cell("regis", PcRow, 1), FormatWord(Options(), Machine().PC));
        QCOMPARE(Window().ActiveLine(), handlerEnd - 1);

        Press(Qt::Key_F6, Qt::ShiftModifier);  // on to where Go began
        QCOMPARE(Machine().PC, Word{0});
        QCOMPARE(Machine().DisplayValue, Word{0});
        QCOMPARE(TerminalText(), QString());
        QVERIFY(BackButtonsOff());

        // The key comes again at the same instruction; the breakpoint ends the run after it.
        Click("goBut");
        QCOMPARE(int(Machine().AddressLines[Machine().PC]), handlerEnd);
        QCOMPARE(TerminalText(), QStringLiteral("h"));
    }

    void BackToStopReturnsToThePreviousStopOrTheBreakpointLineOnTheWay()
    {
        OpenEmulatorOn(Counting);
        Click("Button2");
        Click("goBut");  // to the HALT
        QCOMPARE(Machine().PC, Word{6});
        Click("BackStopBut");
        QCOMPARE(Machine().PC, Word{2});
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0005"));
        QCOMPARE(Window().ActiveLine(), 2);

        Press(Qt::Key_F9);
        QCOMPARE(Machine().PC, Word{6});
        ClickLine(3);
        Click("BackStopBut");
        QCOMPARE(Machine().PC, Word{4});  // after the first ADDI, on the breakpoint line
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0006"));
        Press(Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(Machine().PC, Word{2});
        Press(Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(Machine().PC, Word{0});
        QVERIFY(BackButtonsOff());
    }

    // "Clear RAM" empties the words it cleared, and a word written again after it holds a
    // value again: every travel over it (step back, step forward replaying it, Go through
    // the recorded future, Back to stop) shows each count as the first pass showed it.
    void TravelsOverClearRamShowTheGridsAsTheFirstPass()
    {
        OpenEmulatorOn({"MOVI R2, 8", "LSLI R2, 12", "MOVI R1, 5", "STW R1, 0(R2)", "ADDI R1, 1", "STW R1, 2(R2)",
                        "ADDI R1, 1", "STW R1, 0(R2)", "HALT"});
        constexpr int ClearAt = 5;  // after the ADDI following the first write
        QList<QStringList> firstPass = {Shown()};
        for (int count = 1; count <= 8; ++count) {
            Click("Button2");
            if (count == ClearAt) {
                Click("RAM_but");
                QCOMPARE(Cell("RAM", 0, 1), QString());
            }
            firstPass << Shown();
        }
        Click("Button2");  // the HALT
        const QStringList atHalt = Shown();
        QCOMPARE(Cell("RAM", 0, 1), QStringLiteral("0x0007"));
        QCOMPARE(Cell("RAM", 0, 2), QStringLiteral("0x0006"));

        Press(Qt::Key_F6);
        for (int count = 8; count >= 0; --count) {
            QCOMPARE(Shown(), firstPass[count]);
            if (count > 0) Press(Qt::Key_F6);
        }
        QCOMPARE(Cell("RAM", 0, 1), QString());
        for (int count = 1; count <= 8; ++count) {
            Click("Button2");
            QCOMPARE(Shown(), firstPass[count]);
        }
        for (int i = 0; i < 8; ++i) Press(Qt::Key_F6);
        Click("goBut");  // through the recorded future to the HALT
        QCOMPARE(Shown(), atHalt);
        Click("HistBut");  // the rows before the Clear RAM, its own row, then the first instruction after it
        auto* table = Emu().findChild<QTableWidget*>(QStringLiteral("HistoryTable"));
        QCOMPARE(table->item(ClearAt, 3)->text(), QStringLiteral("Clear RAM"));
        const QPoint oldest = table->visualItemRect(table->item(ClearAt + 1, 3)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, oldest);  // the press a double click starts with
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, oldest);
        QCOMPARE(Shown(), firstPass[ClearAt]);
        Click("BackStopBut");
        QCOMPARE(Shown(), firstPass[0]);
    }

    // Emptying the messages window is a point on the timeline: back over it the lines come
    // again, forward it empties them again.
    void EmptyingTheMessagesIsTakenBackAndMadeAgain()
    {
        OpenEmulatorOn({"STW R1, 0(R0)", "ADDI R1, 1", "ADDI R1, 1", "HALT"});
        Click("Button2");  // writes into the ROM: a message
        Click("Button2");
        const QStringList message = m_workbench->mQ5Form.Lines();
        QCOMPARE(message.size(), 1);
        m_workbench->mQ5Form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();  // "Clear"
        Click("Button2");
        QVERIFY(m_workbench->mQ5Form.Lines().isEmpty());
        Press(Qt::Key_F6);
        Press(Qt::Key_F6);  // over the instruction, the emptying and the instruction before
        QCOMPARE(m_workbench->mQ5Form.Lines(), message);
        Click("Button2");
        QVERIFY(m_workbench->mQ5Form.Lines().isEmpty());
        Click("Button2");
        Press(Qt::Key_F6, Qt::ShiftModifier);  // back to where the last step began
        QVERIFY(m_workbench->mQ5Form.Lines().isEmpty());
        QCOMPARE(Machine().R[1], Word{1});
    }

    // A Go far longer than the journal holds, with an Interrupt click on the way: "Back to
    // stop" still reaches where it began, and Go again brings the click at its instruction.
    void BackToStopReachesTheStartOfAGoLongerThanTheJournal()
    {
        Options().InterOPT = true;
        OpenEmulatorOn({"loop: ADDI R1, 1", "BR loop", ".ORG $100", "ADDI R5, 1", "RFI"});
        constexpr std::uint64_t RunLength = 16'000'000;
        m_pump.AllowSteps(3 * RunLength);
        m_pump.After(RunLength / 2, [this] { Click("IntBut"); });
        m_pump.After(RunLength, [this] { Click("Button4"); });
        Click("goBut");
        QVERIFY(Machine().Journal.UndoableEntries() < RunLength);  // the journal alone does not reach the start
        const QStringList atStop = {Cell("regis", 1, 1), Cell("regis", 5, 1)};
        QCOMPARE(atStop[1], QStringLiteral("0x0001"));

        Click("BackStopBut");
        QCOMPARE(Machine().PC, Word{0});
        QCOMPARE(Machine().R[1], Word{0});
        QCOMPARE(Machine().R[5], Word{0});
        QVERIFY(BackButtonsOff());

        m_pump.After(RunLength, [this] { Click("Button4"); });
        Click("goBut");
        QCOMPARE(QStringList({Cell("regis", 1, 1), Cell("regis", 5, 1)}), atStop);
    }
};

QTEST_MAIN(EmulatorBackStepTest)
#include "EmulatorBackStepTest.moc"
