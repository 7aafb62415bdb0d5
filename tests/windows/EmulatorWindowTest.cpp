// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"

#include "dialogs/MessagesWindow.h"
#include "emulator/Memory.h"

#include <QTimer>
#include <QWindow>

using namespace q5;

// The emulator window over a real workbench: opening, the run controls and the editor's
// marks, the grids and their editing.
class EmulatorWindowTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    const QStringList Counting = {"MOVI R1, 5", "ADDI R1, 1", "ADDI R1, 1", "HALT"};

    QString StatusText() { return Window().findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(); }
    // The current cell's frame lies inside the cell, left of where its text starts.
    static bool ShowsCurrentFrame(WordGrid* grid, int row, int column)
    {
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->CellRect(row, column);
        return image.pixelColor(cell.left() + 1, cell.center().y()) != QColor(Qt::white);
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void OpeningLoadsTheProgramAndResetsTheRun()
    {
        Machine().R[1] = 0x1234;  // left by an earlier use: kept, but shown as unknown
        OpenEmulatorOn(Counting);
        QCOMPARE(Cell("ROM", 0, 0), QStringLiteral("0x0000"));
        QCOMPARE(Cell("ROM", 0, 1), QStringLiteral("0x3451"));
        QCOMPARE(Cell("ROM", 0, 4), QStringLiteral("0xF000"));
        QCOMPARE(Cell("ROM", 39, 0), QStringLiteral("0x0186"));
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("XXXX"));
        QCOMPARE(Cell("regis", PcRow, 1), QStringLiteral("0x0000"));
        QCOMPARE(Control<QLabel>("carrylab")->text(), QStringLiteral("????"));
        QCOMPARE(Machine().R[1], Word{0x1234});
        QVERIFY(Machine().Stopped);
        QCOMPARE(Window().ActiveLine(), 1);
        QVERIFY(Editor().ReadOnly());
        QVERIFY(Control<QPushButton>("goBut")->hasFocus());
        QVERIFY(!Control<QPushButton>("IntBut")->isEnabled());  // "Interr. ?" is off
        QVERIFY(!Control<QPushButton>("MMUBut")->isEnabled());  // "MMU" is off

        Emu().close();
        QVERIFY(!Editor().ReadOnly());
        QCOMPARE(Window().ActiveLine(), -1);
    }

    void RegisterGridHasTheSpRowOnlyWithExtendedOps_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<int>("rows");
        QTest::newRow("plain") << QStringList{"HALT"} << 19;
        QTest::newRow(".EXTOP") << QStringList{".EXTOP", "HALT"} << 20;
    }
    void RegisterGridHasTheSpRowOnlyWithExtendedOps()
    {
        QFETCH(QStringList, source);
        QFETCH(int, rows);
        OpenEmulatorOn(source);
        QCOMPARE(Grid("regis")->model()->rowCount(), rows);
        QCOMPARE(Grid("regis")->height(), rows * 20 + 4);
        QCOMPARE(Cell("regis", 18, 0), QStringLiteral("EPC"));
    }

    void WithoutAnimationTheLoadedWordsStayOutOfTheRomGrid()
    {
        Emu().findChild<QCheckBox*>(QStringLiteral("Annima"))->setChecked(false);
        OpenEmulatorOn(Counting);
        QVERIFY(Cell("ROM", 0, 1) != QStringLiteral("0x3451"));
        QVERIFY(!Machine().Animation);
    }

    void StepShowsTheRegistersAndMarksTheNextSourceLine()
    {
        OpenEmulatorOn(Counting);
        Click("Button2");
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0005"));
        QCOMPARE(Cell("regis", PcRow, 1), QStringLiteral("0x0002"));
        QCOMPARE(Cell("regis", IrRow, 1), QStringLiteral("0x3451"));
        QCOMPARE(Window().ActiveLine(), 2);
        QCOMPARE(Editor().CaretLine(), 2);
        QCOMPARE(Editor().LineBackground(2), std::optional<QColor>(QColor(192, 220, 192)));
        QVERIFY(Emu().hasFocus());  // so that F8 steps on
        QTest::keyClick(&Emu(), Qt::Key_F8);
        QCOMPARE(Machine().PC, Word{4});
        Grid("regis")->setFocus();  // a grid keeps the function keys to itself
        QTest::keyClick(Grid("regis"), Qt::Key_F8);
        QCOMPARE(Machine().PC, Word{4});
    }

    void GoRunsToHaltAndCountsTheInstructions()
    {
        OpenEmulatorOn(Counting);
        Click("goBut");
        QVERIFY(Machine().Stopped);
        QCOMPARE(Machine().PC, Word{6});  // on the HALT
        QCOMPARE(Cell("regis", 1, 1), QStringLiteral("0x0007"));
        QCOMPARE(StatusText(), QStringLiteral(" Zahl der Instruktionen= 4"));
        QCOMPARE(Window().ActiveLine(), 4);  // where it stopped: on the HALT
        QVERIFY(Grid("regis")->Editable());
        QVERIFY(Control<QPushButton>("Button2")->isEnabled());
    }

    void StopEndsAGoRunAndUnlocksTheControls()
    {
        OpenEmulatorOn({"loop: ADDI R1, 1", "BR loop"});
        // How fast the run ends is measured by the window benchmark, not here.
        bool lockedDuringTheRun = false;
        bool stopClicked = false;
        m_pump.After(3000, [&] {
            lockedDuringTheRun = !Control<QPushButton>("Button2")->isEnabled() &&
                !Control<QPushButton>("Button6")->isEnabled() && !Grid("ROM")->Editable();
            stopClicked = true;
            Click("Button4");
        });
        Click("goBut");
        QVERIFY(stopClicked);
        QVERIFY(lockedDuringTheRun);
        QVERIFY(Machine().Stopped);
        QVERIFY(Machine().R[1] > 1000);
        QVERIFY(Control<QPushButton>("Button2")->isEnabled());
        QVERIFY(Grid("ROM")->Editable());
        QCOMPARE(Window().ActiveLine(), int(Machine().AddressLines[Machine().PC]));  // where it stopped
    }

    // A second Go inside a run starts a nested run that counts afresh; when the machine
    // stops, the nested run and then the outer one end without another instruction.
    void GoDuringARunNestsARunThatEndsBothAtTheStop()
    {
        OpenEmulatorOn({"loop: CMPEI R2, 0", "BT loop", "HALT"});
        Machine().R[2] = 0;
        std::uint32_t outerCount = 0;
        m_pump.After(100, [&] {
            outerCount = Machine().InstructionCount;
            Machine().R[2] = 1;  // the loop ends after at most four more instructions
            Click("goBut");
        });
        Click("goBut");
        QVERIFY(outerCount > 4);
        QVERIFY(Machine().Stopped);
        QCOMPARE(Machine().PC, Word{4});
        QVERIFY2(Machine().InstructionCount == 3 || Machine().InstructionCount == 4,
                 qPrintable(QString::number(Machine().InstructionCount)));
        QVERIFY(!Emu().Running());
        QVERIFY(Control<QPushButton>("Button2")->isEnabled());
        QVERIFY(Control<QPushButton>("Button6")->isEnabled());
        QVERIFY(Grid("ROM")->Editable());
        QCOMPARE(StatusText(),
                 QStringLiteral(" Zahl der Instruktionen= ") + QString::number(Machine().InstructionCount));
    }

    // "PC = 0" during Go: the run goes on from address 0; the clock stops and the
    // Interrupt button follows "Interr. ?" again.
    void PcZeroDuringGoRunsOnFromAddressZero()
    {
        Options().InterOPT = true;
        Options().ClockInterval = 600000;
        Options().dolopt = true;
        // The handler returns without RFI, so the Interrupt button stays disabled.
        OpenEmulatorOn({"ADDI R3, 1", "loop: ADDI R1, 1", "BR loop", ".ORG $100", "EEPC", "JMP R2"});
        Machine().R[3] = 0;
        Click("Button1");  // "Start Clock"
        Click("IntBut");   // taken after the run's first instruction
        Word restartsSeen = 0;
        QString pcShownAtReset;
        m_pump.After(100, [&] {
            Click("Button3");
            pcShownAtReset = Cell("regis", PcRow, 1);
            m_pump.After(100, [&] {
                restartsSeen = Machine().R[3];
                Click("Button4");
            });
        });
        Click("goBut");
        QCOMPARE(Machine().R[2], Word{0x0002});  // EEPC: the handler ran during the run
        QCOMPARE(restartsSeen, Word{2});
        QCOMPARE(pcShownAtReset, QStringLiteral("0x0000"));  // in the "$" style too
        QVERIFY(Machine().PC == 2 || Machine().PC == 4);
        QVERIFY(Control<QPushButton>("IntBut")->isEnabled());
        QCOMPARE(Control<QPushButton>("Button1")->text(), QStringLiteral("Start Clock"));
        QVERIFY(!Control<QTimer>("Timer1")->isActive());
    }

    // Tab visits the controls in the window's order, also across the grids and the terminal.
    void TabMovesTheFocusInTheWindowsOrder()
    {
        Options().InterOPT = true;
        Options().MMUopt = true;
        OpenEmulatorOn(Counting);
        const QStringList order = {"Button2", "goBut",  "Button4", "Button5", "RAM",     "regis",  "ROM",
                                   "Button6", "IntBut", "RAM_but", "MMUGrid", "MMUBut",  "Errswi", "Terminal",
                                   "Button1", "Annima", "Button3", "HistBut", "HintBut", "ROBox",  "Button2"};
        Control("Button2")->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
    }

    void ClosingTheWindowDuringGoEndsTheRunAndFreesTheEditor()
    {
        OpenEmulatorOn({"loop: BR loop"});
        m_pump.After(100, [this] { Emu().close(); });
        Click("goBut");
        QVERIFY(Machine().Stopped);
        QVERIFY(!Emu().Running());
        QVERIFY(!Editor().ReadOnly());
        QVERIFY(Item("Emulator1")->isEnabled());
    }

    void StepOverRunsTheSubroutineAndMarksTheReturnLine()
    {
        OpenEmulatorOn({"JSR sub", "HALT", "sub: MOVI R2, 7", "JMP R15"});
        Click("Button6");
        QCOMPARE(Machine().PC, Word{2});
        QCOMPARE(Machine().R[2], Word{7});
        QCOMPARE(Machine().StepOverTarget, NoStepOverTarget);
        QCOMPARE(Window().ActiveLine(), 2);
        QVERIFY(Machine().Stopped);
    }

    void F7StepsOverTheSubroutineAndF9RunsToHalt()
    {
        OpenEmulatorOn({"JSR sub", "MOVI R3, 1", "MOVI R3, 2", "HALT", "sub: MOVI R2, 7", "JMP R15"});
        Emu().setFocus();
        QTest::keyClick(&Emu(), Qt::Key_F7);
        QCOMPARE(Machine().PC, Word{2});  // over the whole subroutine, not into it
        QCOMPARE(Machine().R[2], Word{7});
        QCOMPARE(Machine().LastStop, StopCause::StepOverReturn);
        QVERIFY(Emu().hasFocus());  // so that the next key reaches the window too
        // Three instructions to the HALT: a single step or a step over would stop sooner.
        QTest::keyClick(&Emu(), Qt::Key_F9);
        QVERIFY(Machine().Stopped);
        QCOMPARE(Machine().LastStop, StopCause::Halt);
        QCOMPARE(Machine().R[3], Word{2});
    }

    void GoStopsAtTheBreakpointLineClickedInTheEditor()
    {
        OpenEmulatorOn(Counting);
        ClickLine(3);
        QCOMPARE(Window().BreakpointLine(), 3);
        Click("goBut");
        QCOMPARE(Machine().PC, Word{4});  // before the word of line 3
        QCOMPARE(Machine().R[1], Word{6});
        QCOMPARE(Editor().LineBackground(3), std::optional<QColor>(QColor(166, 202, 240)));
        ClickLine(3);  // off again: Go runs on to the HALT
        Click("goBut");
        QCOMPARE(Machine().PC, Word{6});
    }

    void StoreIntoRomWithBreakOnErrorStopsAndMarksTheLine()
    {
        OpenEmulatorOn({"MOVI R1, 1", "STW R1, 0(R0)", "loop: BR loop"});
        Machine().R[0] = 0;
        Click("Button2");  // the focus leaves "Go", which would otherwise take the next click
        QTest::mouseClick(Control<QCheckBox>("Errswi"), Qt::LeftButton);
        QVERIFY(Machine().BreakOnError);
        Click("goBut");
        QVERIFY(Machine().Stopped);
        QCOMPARE(Machine().PC, Word{4});
        QCOMPARE(Window().ActiveLine(), 2);
        QCOMPARE(m_workbench->mQ5Form.Lines(),
                 QStringList{QStringLiteral("??? Schreiben ins ROM -- Adresse= 0x0000 (0) ???")});
        QVERIFY(m_workbench->mQ5Form.isVisible());
        // In front of the emulator window, with its title bar on the screen.
        QCOMPARE(m_workbench->mQ5Form.windowHandle()->transientParent(), Emu().windowHandle());
        QCOMPARE(m_workbench->mQ5Form.frameGeometry().topLeft(), QPoint(499, 4));
    }

    // A program running into zero words lists one error each; at 200 lines the box
    // appears, the oldest ten lines go and the run stops.
    void TwoHundredErrorsStopTheRunWithAMessageBox()
    {
        OpenEmulatorOn({".DEFW 0"});
        Click("goBut");
        QVERIFY(Machine().Stopped);
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY(m_dialogs->Messages[0].startsWith(QStringLiteral(" Sie sollten Fehlermeldungen")));
        QCOMPARE(m_workbench->mQ5Form.Lines().size(), 190);
        QCOMPARE(m_workbench->mQ5Form.Lines().first(),
                 QStringLiteral("??? Ungültiger Opcode -- Adresse= 0x0014 (20) ???"));
        QVERIFY(m_workbench->mQ5Form.isVisible());
        m_workbench->mQ5Form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();  // "Clear"
        QVERIFY(Machine().Messages.Lines.empty());
    }

    void GridEditsStoreTheTypedNumber_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal") << "RAM" << 0 << "12" << 0x000C << "0x000C";
        QTest::newRow("dollar") << "RAM" << 0 << "$12" << 0x0012 << "0x0012";
        QTest::newRow("0x") << "RAM" << 0 << "0x12" << 0x0012 << "0x0012";
        QTest::newRow("lower-case digits") << "ROM" << 2 << "x1f" << 0x001F << "0x001F";
        QTest::newRow("no minus in memory") << "RAM" << 0 << "-1" << 0x0001 << "0x0001";
        QTest::newRow("minus one in R3") << "regis" << 3 << "-1" << 0xFFFF << "0xFFFF";
        QTest::newRow("beyond 16 bits") << "regis" << 3 << "99999" << 0x869F << "0x869F";
        QTest::newRow("the PC") << "regis" << PcRow << "$1234" << 0x1234 << "0x1234";
    }
    void GridEditsStoreTheTypedNumber()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        OpenEmulatorOn(Counting);
        const QByteArray name = grid.toLatin1();
        TypeIntoCell(name.constData(), row, 1, text);
        const Word value = grid == "regis" ? (row == PcRow ? Machine().PC : Machine().R[row])
                                           : PeekWord(Machine(), grid == "RAM" ? RamStart : Word(10 * row));
        QCOMPARE(value, Word(stored));
        QCOMPARE(Cell(name.constData(), row, 1), shown);
        QVERIFY(m_dialogs->Messages.isEmpty());
    }

    void NoNumberIsRefusedAndTheOldValueShown()
    {
        OpenEmulatorOn(Counting);
        Machine().R[0] = 0x0042;
        Grid("regis")->setCurrentIndex(Grid("regis")->model()->index(0, 1));
        QTest::keyClick(Grid("regis"), Qt::Key_Return);  // the cell still reads "XXXX"
        QCOMPARE(m_dialogs->Messages, QStringList{QStringLiteral("Ungültige Zahl")});
        QCOMPARE(Cell("regis", 0, 1), QStringLiteral("0x0042"));

        TypeIntoCell("RAM", 0, 2, "0x");
        QCOMPARE(m_dialogs->Messages.size(), 2);
        QCOMPARE(PeekWord(Machine(), 0x8002), Word{0});

        Machine().EPC = 0x0010;  // the EPC row shows its register again, whatever was typed
        TypeIntoCell("regis", EpcRow, 1, "5");
        QCOMPARE(Machine().EPC, Word{0x0010});
        QCOMPARE(Cell("regis", EpcRow, 1), QStringLiteral("0x0010"));
    }

    void RamCellsAtTheWindowEdgesReachTheirWords_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("address");
        QTest::newRow("first") << 0 << 1 << 0x8000;
        QTest::newRow("end of the lower window") << 410 << 5 << 0x900C;
        QTest::newRow("start of the upper window") << 411 << 1 << 0xFF38;
        QTest::newRow("last word") << 430 << 5 << 0xFFFE;
    }
    void RamCellsAtTheWindowEdgesReachTheirWords()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, address);
        OpenEmulatorOn(Counting);
        TypeIntoCell("RAM", row, column, "77");
        QCOMPARE(PeekWord(Machine(), Word(address)), Word{77});
        QCOMPARE(Cell("RAM", row, 0), QStringLiteral("0x") + QString::number(address - 2 * (column - 1), 16).toUpper());
    }

    void ClearRamEmptiesTheLowerWindowAndClearMmuResetsThePages()
    {
        Options().MMUopt = true;
        // Page 1 to 0x5000 through the MMU window at 0x7012.
        OpenEmulatorOn({"MOVI R1, 5", "LSLI R1, 12", "MOVI R2, 7", "LSLI R2, 12", "STW R1, 18(R2)", "HALT"});
        PokeWord(Machine(), 0xA020, 0x0099);
        Click("goBut");
        QCOMPARE(Cell("MMUGrid", 1, 1), QStringLiteral("0x5000"));
        Click("MMUBut");
        QCOMPARE(Cell("MMUGrid", 1, 1), QStringLiteral("0x0000"));
        QCOMPARE(Cell("MMUGrid", 7, 1), QStringLiteral("0x7000"));
        QCOMPARE(Machine().MmuRegisters[1], Word{0});

        TypeIntoCell("RAM", 0, 1, "5");
        TypeIntoCell("RAM", 411, 1, "6");
        Click("RAM_but");
        QCOMPARE(Cell("RAM", 0, 1), QString());
        QCOMPARE(Cell("RAM", 410, 5), QString());
        QCOMPARE(PeekWord(Machine(), 0x8000), Word{0});
        QCOMPARE(PeekWord(Machine(), 0xA020), Word{0});
        QCOMPARE(Cell("RAM", 411, 1), QStringLiteral("0x0006"));
        QCOMPARE(PeekWord(Machine(), 0xFF38), Word{6});
    }

    void TheMmuGridRefusesEverySelection()
    {
        Options().MMUopt = true;
        OpenEmulatorOn(Counting);
        WordGrid* mmu = Grid("MMUGrid");
        QTest::mouseClick(mmu->viewport(), Qt::LeftButton, {}, mmu->CellRect(3, 1).center());
        QVERIFY(mmu->selectionModel()->selectedIndexes().isEmpty());
        QTest::keyClick(mmu, Qt::Key_Return);
        QCOMPARE(Cell("MMUGrid", 3, 1), QStringLiteral("0x0000"));
    }

    // Nothing may look selected in the MMU grid: a click changes none of its pixels.
    void AClickedMmuCellLooksAsBefore()
    {
        Options().MMUopt = true;
        OpenEmulatorOn(Counting);
        WordGrid* mmu = Grid("MMUGrid");
        const QImage before = mmu->viewport()->grab().toImage();
        QTest::mouseClick(mmu->viewport(), Qt::LeftButton, {}, mmu->CellRect(3, 1).center());
        QVERIFY(mmu->hasFocus());
        QTest::keyClick(mmu, Qt::Key_Down);
        Settle();
        QCOMPARE(mmu->viewport()->grab().toImage(), before);
    }

    // Ctrl+Home and Ctrl+End move the current cell without selecting it; the cell that
    // typing goes to must show all the same, and it is never the address column.
    void CtrlHomeAndCtrlEndShowTheCellTypingGoesTo()
    {
        OpenEmulatorOn(Counting);
        WordGrid* ram = Grid("RAM");
        QTest::mouseClick(ram->viewport(), Qt::LeftButton, {}, ram->CellRect(2, 3).center());
        QVERIFY(ram->hasFocus());

        QTest::keyClick(ram, Qt::Key_End, Qt::ControlModifier);
        Settle();
        QCOMPARE(ram->currentIndex(), ram->model()->index(430, 5));
        QVERIFY(!ram->selectionModel()->isSelected(ram->currentIndex()));
        QVERIFY(ShowsCurrentFrame(ram, 430, 5));
        QVERIFY(!ShowsCurrentFrame(ram, 430, 4));
        QTest::keyClick(ram, '7');
        QTest::keyClick(FocusOr(ram), Qt::Key_Return);
        Settle();
        QCOMPARE(PeekWord(Machine(), 0xFFFE), Word{7});

        QTest::keyClick(ram, Qt::Key_Home, Qt::ControlModifier);
        Settle();
        QCOMPARE(ram->currentIndex(), ram->model()->index(0, 1));
        QVERIFY(ShowsCurrentFrame(ram, 0, 1));
        QTest::keyClick(ram, '5');
        QTest::keyClick(FocusOr(ram), Qt::Key_Return);
        Settle();
        QCOMPARE(PeekWord(Machine(), 0x8000), Word{5});
    }

    void ClickingTheCarryLabelInvertsTheCarry()
    {
        OpenEmulatorOn(Counting);
        auto* carry = Control<QLabel>("carrylab");
        const bool before = Machine().Carry;
        QTest::mouseClick(Control<QLabel>("Label1"), Qt::LeftButton);
        QCOMPARE(Machine().Carry, !before);
        QCOMPARE(carry->text(), before ? QStringLiteral("0") : QStringLiteral("1"));
        QTest::mouseClick(carry, Qt::LeftButton);
        QCOMPARE(Machine().Carry, before);
        QCOMPARE(carry->text(), before ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A use that ended with the carry shown leaves a label sized for one digit; the next
    // opening must still show all of "????".
    void ReopeningShowsTheWholeUnknownCarry()
    {
        OpenEmulatorOn(Counting);
        QTest::mouseClick(Control<QLabel>("Label1"), Qt::LeftButton);
        Emu().close();
        Run("Emulator1");
        QVERIFY(QTest::qWaitForWindowExposed(&Emu()));
        auto* carry = Control<QLabel>("carrylab");
        QCOMPARE(carry->text(), QStringLiteral("????"));
        QVERIFY2(carry->width() >= carry->sizeHint().width(), qPrintable(QString::number(carry->width())));
    }
};

QTEST_MAIN(EmulatorWindowTest)
#include "EmulatorWindowTest.moc"
