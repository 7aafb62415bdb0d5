// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"

#include "emulator-window/InstructionHistoryWindow.h"

#include <QTableWidget>

using namespace q5;

// The history window over a real workbench: opened by its button, following steps, runs
// and the opening, and marking a row's line in the editor.
class InstructionHistoryWindowTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    // The label as the student wrote it, whatever case its uses have.
    const QStringList Looping = {"START: MOVI R1, 2", "Loop: SUBI R1, 1", "CMPEI R1, 0", "BF LOOP", "HALT"};

    QTableWidget* Table()
    {
        auto* table = Emu().findChild<QTableWidget*>(QStringLiteral("HistoryTable"));
        if (!table) qFatal("no history table");
        return table;
    }
    QString Text(int row, int column) { return Table()->item(row, column)->text(); }
    // Nr., Adresse, Befehl and Änderungen of a row, as one text.
    QString Row(int row) { return QStringList{Text(row, 0), Text(row, 1), Text(row, 3), Text(row, 5)}.join(u'|'); }
    QString LastRow() { return Row(Table()->rowCount() - 1); }
    void ClickRow(int row)
    {
        const QRect cell = Table()->visualItemRect(Table()->item(row, 3));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void DoubleClickRow(int row)
    {
        const QRect cell = Table()->visualItemRect(Table()->item(row, 3));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                          cell.center());  // the press a double click starts with
        QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 0; row < Table()->rowCount(); ++row) rows << Row(row);
        return rows;
    }
    // The registers and the RAM as the grids show them.
    QStringList Grids()
    {
        QStringList all;
        for (const char* name : {"regis", "RAM"})
            for (int row = 0; row < Grid(name)->Cells().rowCount(); ++row)
                for (int column = 0; column < Grid(name)->Cells().columnCount(); ++column)
                    all << Grid(name)->Cells().Text(row, column);
        return all;
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void ButtonOpensTheWindowBesidePcZero()
    {
        OpenEmulatorOn(Looping);
        QCOMPARE(Control<QPushButton>("HistBut")->geometry(), QRect(196, 420, 70, 25));
        QCOMPARE(Control<QPushButton>("HistBut")->text(), QStringLiteral("History"));
        Click("HistBut");
        auto* window = Emu().findChild<InstructionHistoryWindow*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Verlauf"));
        QStringList headers;
        for (int column = 0; column < Table()->columnCount(); ++column)
            headers << Table()->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"Nr.", "Adresse", "Wort", "Befehl", "Zeile", "Änderungen"}));
        QCOMPARE(Table()->rowCount(), 0);  // nothing executed yet
    }

    void StepsAndRunsAppearNewestLast()
    {
        OpenEmulatorOn(Looping);
        Click("HistBut");
        Click("Button2");
        QCOMPARE(Table()->rowCount(), 1);
        QCOMPARE(LastRow(), QStringLiteral("1|0x0000|MOVI R1, 2|R1: 0x0000 -> 0x0002"));
        QCOMPARE(Text(0, 2), QStringLiteral("0x3421"));
        QCOMPARE(Text(0, 4), QStringLiteral("1"));
        QTest::keyClick(&Emu(), Qt::Key_F8);
        QTest::keyClick(&Emu(), Qt::Key_F8);
        QCOMPARE(Table()->rowCount(), 3);
        QCOMPARE(LastRow(), QStringLiteral("3|0x0004|CMPEI R1, 0|"));
        QTest::keyClick(&Emu(), Qt::Key_F8);
        QCOMPARE(LastRow(), QStringLiteral("4|0x0006|BF Loop|"));

        Click("goBut");
        QVERIFY(Machine().Stopped);
        QCOMPARE(Table()->rowCount(), 8);
        QCOMPARE(Row(6), QStringLiteral("7|0x0006|BF Loop|"));
        QCOMPARE(LastRow(), QStringLiteral("8|0x0008|HALT|"));
        QCOMPARE(Row(5), QStringLiteral("6|0x0004|CMPEI R1, 0|Carry 0 -> 1"));
        // Scrolled to the end.
        QVERIFY(Table()->visualItemRect(Table()->item(7, 0)).bottom() <= Table()->viewport()->height());
    }

    void GoLeavesTheTableAloneUntilTheRunStops()
    {
        OpenEmulatorOn({"LOOP: ADDI R1, 1", "BR LOOP"});
        Click("HistBut");
        Click("Button2");
        int rowsDuringTheRun = -1;
        m_pump.After(1000, [&] {
            rowsDuringTheRun = Table()->rowCount();
            Click("Button4");
        });
        Click("goBut");
        QCOMPARE(rowsDuringTheRun, 1);
        QCOMPARE(Table()->rowCount(), int(InstructionHistoryWindow::MostRows));
        QCOMPARE(Text(Table()->rowCount() - 1, 0), QString::number(1 + Machine().InstructionCount));
    }

    void BackStepsAndHandEditsFollowAtOnce()
    {
        OpenEmulatorOn(Looping);
        Click("HistBut");
        for (int i = 0; i < 3; ++i) Click("Button2");
        QCOMPARE(Table()->rowCount(), 3);
        Click("BackBut");
        QCOMPARE(Table()->rowCount(), 2);
        QCOMPARE(LastRow(), QStringLiteral("2|0x0002|SUBI R1, 1|R1: 0x0002 -> 0x0001"));
        QTest::keyClick(&Emu(), Qt::Key_F6);
        QCOMPARE(Table()->rowCount(), 1);
        // "PC = 0" starts the journal anew: the row before it stays, the edit named after it;
        // the next step's number counts from the opening.
        Click("Button3");
        QCOMPARE(Table()->rowCount(), 2);
        QCOMPARE(LastRow(), QStringLiteral("||PC = 0|"));
        Click("Button2");
        QCOMPARE(LastRow(), QStringLiteral("2|0x0000|MOVI R1, 2|"));  // R1 holds 2 already
    }

    // Hand edits keep the rows before them, each named after them, with each value as the
    // instruction made it (not the typed one); a double click travels to such a row, and
    // the rows follow the position: those of a later edit go while the machine stands
    // before it, come back on the way forward, and go for good when a new edit replaces
    // that future.
    void HandEditsKeepTheRowsBeforeThem()
    {
        OpenEmulatorOn({"MOVI R1, 2", "ADDI R3, 1", "ADDI R1, 3", "ADDI R3, 1", "HALT"});
        Click("Button2");
        const QStringList afterOne = Grids();
        Click("Button2");
        Settle();  // the step's repaint first, which would take the typing's cell
        TypeIntoCell("regis", 3, 1, QStringLiteral("9"));
        Click("Button2");
        Click("RAM_but");
        Click("Button2");
        Click("HistBut");  // the edits kept their rows while the window was closed
        const QString first = QStringLiteral("1|0x0000|MOVI R1, 2|R1: 0x0000 -> 0x0002");
        const QString second = QStringLiteral("2|0x0002|ADDI R3, 1|R3: 0x0000 -> 0x0001");
        const QStringList all = {first,
                                 second,
                                 "||Register von Hand|",
                                 "3|0x0004|ADDI R1, 3|R1: 0x0002 -> 0x0005",
                                 "||Clear RAM|",
                                 "4|0x0006|ADDI R3, 1|R3: 0x0009 -> 0x000A"};
        QCOMPARE(Rows(), all);
        QCOMPARE(Text(2, 2), QString());
        ClickRow(2);  // an edit's row has no line to mark
        QCOMPARE(Window().HistoryLine(), -1);

        DoubleClickRow(1);  // to just before the ADDI: as a fresh run after one instruction
        QCOMPARE(Cell("regis", PcRow, 1), QStringLiteral("0x0002"));
        QCOMPARE(Grids(), afterOne);
        QCOMPARE(Rows(), QStringList{first});
        for (int rows : {3, 5, 6}) {  // forward through the recorded future, each edit at its count
            Click("Button2");
            QCOMPARE(Rows(), all.mid(0, rows));
        }
        DoubleClickRow(5);  // to just after both edits, the typed value in its cell
        QCOMPARE(Rows(), all.mid(0, 5));
        QCOMPARE(Cell("regis", 3, 1), QStringLiteral("0x0009"));
        DoubleClickRow(1);
        Click("RAM_but");  // a new future: the later edits' rows are gone
        Click("Button2");
        QCOMPARE(Rows(), (QStringList{first, "||Clear RAM|", second}));
    }

    // A run to HALT after an edit: its rows, read when the window opens, follow the edit's.
    // Go to the breakpoint line leaves the journal to be built later; an edit made there,
    // with the history closed, still keeps the rows of the run before it.
    void AnEditAfterGoToABreakpointKeepsTheRunsRows()
    {
        OpenEmulatorOn({"MOVI R1, 2", "ADDI R3, 1", "ADDI R1, 3", "ADDI R3, 1", "HALT"});
        ClickLine(4);
        Click("goBut");
        QCOMPARE(Machine().PC, Word{0x0006});
        Settle();
        TypeIntoCell("regis", 3, 1, QStringLiteral("9"));
        Click("HistBut");
        QCOMPARE(Rows(),
                 (QStringList{"1|0x0000|MOVI R1, 2|R1: 0x0000 -> 0x0002", "2|0x0002|ADDI R3, 1|R3: 0x0000 -> 0x0001",
                              "3|0x0004|ADDI R1, 3|R1: 0x0002 -> 0x0005", "||Register von Hand|"}));
    }

    void ARunAfterAnEditFollowsTheRowsBeforeIt()
    {
        OpenEmulatorOn({"MOVI R1, 3", "MOVI R1, 7", "loop: SUBI R1, 1", "CMPEI R1, 0", "BF loop", "HALT"});
        Click("Button2");
        Click("RAM_but");
        Click("goBut");
        QVERIFY(Machine().Stopped);
        Click("HistBut");
        QCOMPARE(Table()->rowCount(), int(Machine().Executed + 1));
        QCOMPARE(Rows().mid(0, 3),
                 (QStringList{"1|0x0000|MOVI R1, 3|R1: 0x0000 -> 0x0003", "||Clear RAM|",
                              "2|0x0002|MOVI R1, 7|R1: 0x0003 -> 0x0007"}));
        QCOMPARE(LastRow(), QString::number(Machine().Executed) + QStringLiteral("|0x000A|HALT|"));
    }

    void ClickingARowMarksItsLine()
    {
        OpenEmulatorOn(Looping);
        Click("HistBut");
        for (int i = 0; i < 5; ++i) Click("Button2");
        QCOMPARE(Window().ActiveLine(), 3);  // the next instruction's line
        const std::optional<QColor> green = Editor().LineBackground(3);
        ClickRow(1);  // SUBI, line 2: a mark of its own, the PC's line stays green
        QCOMPARE(Window().HistoryLine(), 2);
        QCOMPARE(Window().ActiveLine(), 3);
        QCOMPARE(Editor().LineBackground(3), green);
        QVERIFY(Editor().LineBackground(2).has_value());
        QVERIFY(Editor().LineBackground(2) != green);
        ClickRow(0);
        QCOMPARE(Window().HistoryLine(), 1);
        QVERIFY(!Editor().LineBackground(2).has_value());
        // A step takes the row's mark away, marks the line of PC, and the history goes on.
        Click("Button2");
        QCOMPARE(Window().ActiveLine(), 4);
        QVERIFY(!Editor().LineBackground(1).has_value());
        QCOMPARE(LastRow(), QStringLiteral("6|0x0004|CMPEI R1, 0|Carry 0 -> 1"));
    }

    void EachOpeningStartsAnEmptyHistory()
    {
        OpenEmulatorOn(Looping);
        Click("HistBut");
        Click("Button2");
        QCOMPARE(Table()->rowCount(), 1);
        Emu().close();
        // Closing the emulator hides the history window but keeps it as a child, so the table must
        // be emptied explicitly when a program is opened again.
        QVERIFY(!Emu().findChild<InstructionHistoryWindow*>()->isVisible());
        OpenEmulatorOn(Looping);
        Click("HistBut");
        QCOMPARE(Table()->rowCount(), 0);
    }

    // A double click on a row travels to just before its instruction; the history then shows
    // the instructions before that point, also where the journal had not reached before.
    void ADoubleClickOnARowTravelsToItsInstruction()
    {
        OpenEmulatorOn({"MOVI R1, 0", "loop: ADDI R1, 1", "ADDI R2, 3", "BR loop"});
        m_pump.After(3000, [this] { Click("Button4"); });
        Click("goBut");
        Click("HistBut");
        QCOMPARE(Table()->rowCount(), int(InstructionHistoryWindow::MostRows));
        for (const int row : {10, 0}) {
            const QString address = Text(row, 1);
            const QString line = Text(row, 4);
            const QString before = Row(row - 1 >= 0 ? row - 1 : 0);
            const QRect cell = Table()->visualItemRect(Table()->item(row, 3));
            QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                              cell.center());  // the press a double click starts with
            QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(Cell("regis", PcRow, 1), address);
            QCOMPARE(QString::number(Window().ActiveLine()), line);
            QCOMPARE(Table()->rowCount(), int(InstructionHistoryWindow::MostRows));
            if (row > 0) QCOMPARE(LastRow(), before);
        }
    }
};

// Supplies main; the generated code included below makes the private slots known to Qt Test as
// tests.
QTEST_MAIN(InstructionHistoryWindowTest)
#include "InstructionHistoryWindowTest.moc"
