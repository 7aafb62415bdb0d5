// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"

#include "emulator-window/WatchMenu.h"
#include "emulator/Memory.h"
#include "emulator/MemoryGridCells.h"
#include "emulator/Watchpoints.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

using namespace q5;

// Watchpoints as a user sets them: a right click on a cell, a choice in its menu, then Go,
// step or Step over, and the status bar and the cell's colour.
class WatchpointWindowTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    // The STW on line 5 (address 0x0008) writes 7 to 0x8002.
    const QStringList Storing = {"MOVI R1, 7",   "MOVI R2, 8", "LSLI R2, 12", "ADDI R2, 2",
                                 "STW R1, (R2)", "ADDI R1, 1", "HALT"};

    QString StatusText() { return Window().findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(); }

    // A right click as the platform delivers it: the press, then the context menu event.
    static void RightClick(WordGrid* grid, int row, int column)
    {
        // CellRect is used in viewport coordinates, so the press and the event both go to the
        // viewport and not to the grid around it.
        const QPoint at = grid->CellRect(row, column).center();
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        // sendEvent returns only after the handler has run. The menu must therefore be opened
        // without blocking: one run with exec() would hold the test here until it closed.
        QApplication::sendEvent(grid->viewport(), &event);
    }

    // Right-clicks the cell and picks the menu entry with a click, as a user does.
    void PickFromCellMenu(const char* gridName, int row, int column, const QString& entry, bool expectEnabled = true)
    {
        // A failed check in this helper returns from the helper alone; Qt Test marks the test as
        // failed, but the calling test function goes on.
        WordGrid* grid = Grid(gridName);
        RightClick(grid, row, column);
        QMenu* menu = OpenMenu(grid);
        QVERIFY(menu);
        QAction* action = nullptr;
        for (QAction* each : menu->actions())
            if (each->text() == entry) action = each;
        // Entries are found by their exact text, so a changed menu caption ends here, with the
        // missing entry named in the output.
        QVERIFY2(action, qPrintable(entry));
        QCOMPARE(action->isEnabled(), expectEnabled);
        if (expectEnabled)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        else
            menu->close();
        // Deferred deletions otherwise wait for the event loop. Running them now removes a menu
        // released with deleteLater before the next one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenMenu(grid));
        Settle();
    }
    // Looks only among the grid's own children and skips hidden menus, since a closed one may
    // still exist until its deferred deletion runs.
    static QMenu* OpenMenu(WordGrid* grid)
    {
        for (QMenu* menu : grid->findChildren<QMenu*>(QStringLiteral("WatchMenu")))
            if (menu->isVisible()) return menu;
        return nullptr;
    }
    // Reads the tick without choosing the entry, so the watches stay as they are. The result is
    // false as well when no menu opens or no entry has this text.
    bool MenuEntryChecked(const char* gridName, int row, int column, const QString& entry)
    {
        WordGrid* grid = Grid(gridName);
        RightClick(grid, row, column);
        QMenu* menu = OpenMenu(grid);
        bool checked = false;
        for (QAction* each : menu ? menu->actions() : QList<QAction*>{})
            if (each->text() == entry) checked = each->isChecked();
        if (menu) menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return checked;
    }
    // The cell's background as painted, right of its left-aligned text.
    QColor PaintedBackground(const char* gridName, int row, int column)
    {
        WordGrid* grid = Grid(gridName);
        // Grabbing paints the viewport anew, so the colour compared is what the user would see,
        // not a stored attribute.
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->CellRect(row, column);
        return image.pixelColor(cell.right() - 4, cell.center().y());
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void WriteWatchOnARamCellStopsGoAfterTheStore()
    {
        OpenEmulatorOn(Storing);
        const GridCell cell = RamCellOf(0x8002);
        const GridCell neighbour = RamCellOf(0x8004);
        PickFromCellMenu("RAM", cell.Row, cell.Column, QStringLiteral("Beim Schreiben anhalten"));
        QCOMPARE(PaintedBackground("RAM", cell.Row, cell.Column), WatchedCellColour);
        QCOMPARE(PaintedBackground("RAM", neighbour.Row, neighbour.Column), QColor(Qt::white));

        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Watchpoint);
        QCOMPARE(Machine().PC, Word{0x000A});  // after the STW
        QCOMPARE(Machine().InstructionCount, 5u);
        QCOMPARE(StatusText(), QStringLiteral("Watchpoint [0x8002] geschrieben von 0x0008 (Zeile 5): STW R1, 0(R2)"));
        QCOMPARE(Window().ActiveLine(), 6);  // the line the machine stands on
        Settle();
        QCOMPARE(Cell("RAM", cell.Row, cell.Column), QStringLiteral("0x0007"));
        QCOMPARE(PaintedBackground("RAM", cell.Row, cell.Column), WatchedCellColour);

        // Nothing more touches 0x8002: Go runs to the HALT and counts as it always did.
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Halt);
        QCOMPARE(StatusText(), QStringLiteral(" Zahl der Instruktionen= 2"));
        QCOMPARE(Window().ActiveLine(), 7);  // on the HALT

        QVERIFY(MenuEntryChecked("RAM", cell.Row, cell.Column, QStringLiteral("Beim Schreiben anhalten")));
        QVERIFY(!MenuEntryChecked("RAM", cell.Row, cell.Column, QStringLiteral("Beim Lesen anhalten")));
        PickFromCellMenu("ROM", 0, 1, QStringLiteral("Alle Watchpoints entfernen"));
        QCOMPARE(PaintedBackground("RAM", cell.Row, cell.Column), QColor(Qt::white));
        QVERIFY(!AnyWatch(Machine()));
    }

    void ReadWatchOnAnOperandStopsAStep()
    {
        // LDW on line 3 reads the ROM word at 0x0008, which is never executed.
        OpenEmulatorOn({"MOVI R2, 8", "MOV R0, R0", "LDW R3, (R2)", "HALT", ".DEFW $1234"});
        const GridCell data = RomCellOf(0x0008);
        PickFromCellMenu("ROM", data.Row, data.Column, QStringLiteral("Beim Lesen anhalten"));
        Click("Button2");
        Click("Button2");
        QVERIFY(StatusText().isEmpty() || !StatusText().startsWith(QStringLiteral("Watchpoint")));
        Click("Button2");
        QCOMPARE(StatusText(), QStringLiteral("Watchpoint [0x0008] gelesen von 0x0004 (Zeile 3): LDW R3, 0(R2)"));
        QCOMPARE(Machine().PC, Word{0x0006});
    }

    void RegisterWatchStopsStepOverInsideTheSubroutine()
    {
        OpenEmulatorOn({"JSR sub", "HALT", "sub: MOVI R4, 1", "JMP R15"});
        PickFromCellMenu("regis", PcRow, 1, QStringLiteral("Beim Schreiben anhalten"), false);
        PickFromCellMenu("regis", 4, 1, QStringLiteral("Beim Lesen anhalten"), false);
        PickFromCellMenu("regis", 4, 1, QStringLiteral("Beim Schreiben anhalten"));
        QCOMPARE(PaintedBackground("regis", 4, 1), WatchedCellColour);
        QCOMPARE(PaintedBackground("regis", 3, 1), QColor(Qt::white));
        Click("Button6");
        QCOMPARE(StatusText(), QStringLiteral("Watchpoint R4 geschrieben von 0x0004 (Zeile 3): MOVI R4, 1"));
        QCOMPARE(Machine().PC, Word{0x0006});  // stopped in the subroutine, not at the return
    }

    // A word no grid shows (0xA000 lies between the RAM grid's two windows), chosen by its
    // label in "Watchpoint auf Adresse…", and removed again in the list of all watches.
    void AWatchByAddressStopsOnAWordWithoutACellAndTheListRemovesIt()
    {
        OpenEmulatorOn(
            {"MOVI R1, 7", "MOVI R2, 10", "LSLI R2, 12", "STW R1, 0(R2)", "HALT", ".ORG $A000", "Buffer: .DEFW 0"});
        PickFromCellMenu("regis", 1, 1, QStringLiteral("Watchpoint auf Adresse…"));
        QPointer<QDialog> dialog = Emu().findChild<QDialog*>(QStringLiteral("WatchAddressForm"));
        QVERIFY(dialog && dialog->isVisible());
        auto* where = dialog->findChild<QLineEdit*>(QStringLiteral("WatchWhere"));
        QTest::keyClicks(where, QStringLiteral("nix"));
        QTest::keyClick(where, Qt::Key_Return);
        QVERIFY(dialog->isVisible());  // names nothing: the dialog says so and stays
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("WatchProblem"))->text().isEmpty());
        QVERIFY(!AnyWatch(Machine()));
        QTest::keyClick(where, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(where, QStringLiteral("buffer"));
        QTest::keyClick(where, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(WatchOf(Machine(), MemoryWatch(0xA000)), WatchWrite);

        Click("goBut");
        QCOMPARE(StatusText(), QStringLiteral("Watchpoint [0xA000] geschrieben von 0x0006 (Zeile 4): STW R1, 0(R2)"));

        PickFromCellMenu("RAM", 0, 1, QStringLiteral("Alle Watchpoints…"));
        auto* list = Emu().findChild<QDialog*>(QStringLiteral("WatchList"));
        QVERIFY(list && list->isVisible());
        auto* entries = list->findChild<QListWidget*>(QStringLiteral("WatchEntries"));
        QCOMPARE(entries->count(), 1);
        QCOMPARE(entries->item(0)->text(), QStringLiteral("[0xA000]:  Schreiben"));
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("RemoveWatch")), Qt::LeftButton);
        QCOMPARE(entries->count(), 0);
        QVERIFY(!AnyWatch(Machine()));
    }

    void OpeningAgainRemovesTheWatches()
    {
        OpenEmulatorOn(Storing);
        PickFromCellMenu("regis", 1, 1, QStringLiteral("Beim Schreiben anhalten"));
        Emu().close();
        Run("Emulator1");
        QVERIFY(QTest::qWaitForWindowExposed(&Emu()));
        QVERIFY(!AnyWatch(Machine()));
        QCOMPARE(PaintedBackground("regis", 1, 1), QColor(Qt::white));
        Click("goBut");
        QCOMPARE(StatusText(), QStringLiteral(" Zahl der Instruktionen= 7"));
    }

    // "Wer hat das geschrieben?" travels to just before the instruction that last wrote the
    // cell's value, its line marked; a value typed by hand or never written says so instead.
    void WhoWroteItTravelsToTheWritingInstruction_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("pc");    // -1: the machine stays where it stood
        QTest::addColumn<int>("line");  // marked in the editor
        QTest::addColumn<QString>("status");
        const GridCell word = RamCellOf(0x8002);
        QTest::newRow("a RAM word") << "RAM" << word.Row << word.Column << 6 << 4
                                    << "Geschrieben von der Instruktion bei 0x0006 (Zeile 4)";
        QTest::newRow("a register") << "regis" << 1 << 1 << 4 << 3
                                    << "Geschrieben von der Instruktion bei 0x0004 (Zeile 3)";
        QTest::newRow("the last of many writes")
            << "regis" << 3 << 1 << 8 << 5 << "Geschrieben von der Instruktion bei 0x0008 (Zeile 5)";
        QTest::newRow("typed by hand") << "regis" << 4 << 1 << -1 << 0 << "Dieser Wert wurde von Hand eingegeben.";
        QTest::newRow("never written") << "regis" << 5 << 1 << -1 << 0
                                       << "Diesen Wert hat seit dem Öffnen keine Instruktion geschrieben.";
    }
    void WhoWroteItTravelsToTheWritingInstruction()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, pc);
        QFETCH(int, line);
        QFETCH(QString, status);
        OpenEmulatorOn({"MOVI R2, 8", "LSLI R2, 12", "MOVI R1, 7", "STW R1, 2(R2)", "loop: ADDI R3, 1", "BR loop"});
        m_pump.After(300, [&] { Click("Button4"); });
        Click("goBut");
        TypeIntoCell("regis", 4, 1, QStringLiteral("9"));
        const Word stoppedAt = Machine().PC;
        const QString r3 = Cell("regis", 3, 1);
        PickFromCellMenu(qPrintable(grid), row, column, QStringLiteral("Wer hat das geschrieben?"));
        QCOMPARE(StatusText(), status);
        if (pc < 0) {
            QCOMPARE(Machine().PC, stoppedAt);
            QCOMPARE(Cell("regis", 3, 1), r3);
            return;
        }
        QCOMPARE(int(Machine().PC), pc);
        QCOMPARE(Window().ActiveLine(), line);
        if (grid == QStringLiteral("RAM")) {
            QCOMPARE(PeekWord(Machine(), 0x8002), Word{0});  // before the write
            Click("Button2");
            QCOMPARE(Cell("RAM", row, column), QStringLiteral("0x0007"));
        }
    }

    // "Rückwärts bis Haltepunkt" goes back to the last time the PC stood on the breakpoint
    // line, and again to the time before.
    void BackToBreakpointGoesToTheLastArrivalOnTheLine()
    {
        OpenEmulatorOn({"loop: ADDI R3, 1", "ADDI R4, 1", "BR loop"});
        m_pump.After(300, [&] { Click("Button4"); });
        Click("goBut");
        ClickLine(2);
        const int r4 = Machine().R[4];
        PickFromCellMenu("regis", 1, 1, QStringLiteral("Rückwärts bis Haltepunkt"));
        QCOMPARE(Machine().PC, Word{2});
        const int r4AtLine = Machine().R[4];
        QVERIFY(r4AtLine <= r4 && r4AtLine >= r4 - 1);
        PickFromCellMenu("regis", 1, 1, QStringLiteral("Rückwärts bis Haltepunkt"));
        QCOMPARE(Machine().PC, Word{2});
        QCOMPARE(int(Machine().R[4]), r4AtLine - 1);
    }
};

QTEST_MAIN(WatchpointWindowTest)
#include "WatchpointWindowTest.moc"
