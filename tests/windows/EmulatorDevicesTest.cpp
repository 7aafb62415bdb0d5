// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"
#include "RowChecks.h"
#include "RowTrace.h"

#include "dialogs/MessagesWindow.h"
#include "emulator-window/SevenSegmentDisplay.h"
#include "emulator-window/TerminalBlocks.h"
#include "emulator-window/TerminalMemo.h"
#include "emulator/Memory.h"
#include "emulator/Terminal.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

using namespace q5;

// The emulator window's devices: the terminal's output and input, the interrupt sources
// and the seven-segment display.
class EmulatorDevicesTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    // Prints the words from "chars" on through the terminal port until a zero word.
    const QStringList Printer = {
        "        BR start",          "ptr:    .DEFW chars", "start:  MOVI R0, 0",    "        LDW R2, 2(R0)",
        "        MOVI R1, 7",        "        LSLI R1, 12", "next:   LDW R3, 0(R2)", "        CMPEI R3, 0",
        "        BT done",           "        BSETI R3, 9", "        STW R3, 0(R1)", "        BSETI R3, 8",
        "        STW R3, 0(R1)",     "        ADDI R2, 2",  "        BR next",       "done:   HALT",
        "chars:  .ASCII \"Hello!\"",
        "        .DEFW 8",  // backspace takes the "!" back
        "        .DEFW 0",
    };

    // Echoes each key the interrupt handler at $100 finds at $7004.
    const QStringList Echo = {
        "        MOVI R1, 7",    "        LSLI R1, 12", "idle:   BR idle",       "        .ORG $100",
        "isr:    LDW R2, 4(R1)", "        BSETI R2, 9", "        STW R2, 0(R1)", "        BSETI R2, 8",
        "        STW R2, 0(R1)", "        RFI",
    };

    ::TerminalMemo* TerminalMemo() { return Control<::TerminalMemo>("Terminal"); }

    // The memo's text as it must read after the machine's terminal: the note once lines
    // were dropped, then every line the machine keeps, a line feed inside one shown as
    // the replacement character.
    QString ExpectedTerminalText()
    {
        QStringList lines;
        if (Machine().Terminal.DroppedLines > 0) lines << DroppedLinesNote(Machine().Terminal.DroppedLines);
        for (const QString& line : Machine().Terminal.Lines)
            lines << QString(line).replace(u'\n', QChar::ReplacementCharacter);
        return lines.join(u'\n');
    }
    void PrintNumberedLines(int count)
    {
        for (int i = 0; i < count; ++i) {
            TerminalAppend(Machine(), QString::number(m_printed++));
            TerminalNewLine(Machine());
        }
    }
    int m_printed = 0;
    // The memo's text as it reads and copies: a long line's blocks joined again.
    QString TerminalText()
    {
        Settle();
        return TerminalMemo()->Text();
    }
    // Letters that differ from one block edge to the next, so a block shown twice or
    // left out cannot read right.
    QString Letters(int count)
    {
        QString letters;
        for (int i = 0; i < count; ++i) letters += QChar(u'a' + m_lettersPrinted++ % 26);
        return letters;
    }
    int m_lettersPrinted = 0;
    // After each turn of the event loop: the memo reads as the machine's terminal, the
    // caret is after the output, and no block starts inside a character.
    void CheckTheShownTerminal()
    {
        QCOMPARE(TerminalText(), ExpectedTerminalText());
        QCOMPARE(TerminalMemo()->textCursor().position(), TerminalMemo()->document()->characterCount() - 1);
        for (QTextBlock block = TerminalMemo()->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.text().isEmpty() || !(block.text()[0].isLowSurrogate() || block.text()[0].isMark()));
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void TheTerminalShowsWhatTheProgramPrintsUntilCleared()
    {
        OpenEmulatorOn(Printer);
        Click("goBut");
        QCOMPARE(TerminalText(), QStringLiteral("Hello"));
        Click("Button5");  // "Clear Disp"
        QCOMPARE(TerminalText(), QString());
        QVERIFY(Machine().Terminal.Lines.empty());
        Click("Button3");  // "PC = 0": the output starts again on the emptied terminal
        QCOMPARE(Cell("regis", PcRow, 1), QStringLiteral("0x0000"));
        Click("goBut");
        QCOMPARE(TerminalText(), QStringLiteral("Hello"));
    }

    // Between two turns of the event loop the machine may add lines, drop old ones or both,
    // more than the memo shows or fewer; each time the memo must read as the machine's
    // terminal, with its note, and no more blocks than the scrollback's lines.
    void TheTerminalKeepsTheNewestLinesAndTellsOfTheDroppedOnes()
    {
        OpenEmulatorOn({"HALT"});
        const int steps[] = {5, TerminalMaxLines - 3, 2, 2 * TerminalMaxLines, 1};
        for (const int count : steps) {
            const RowTrace trace(QStringLiteral("%1 more lines").arg(count));
            PrintNumberedLines(count);
            QCOMPARE(TerminalText(), ExpectedTerminalText());
            QVERIFY(TerminalMemo()->blockCount() <= TerminalMaxLines + 1);
        }
        QVERIFY(TerminalText().startsWith(QStringLiteral("[") + QString::number(Machine().Terminal.DroppedLines)));

        Click("Button5");  // "Clear Disp": the note goes with the lines
        QCOMPARE(TerminalText(), QString());
        PrintNumberedLines(TerminalMaxLines + 7);  // dropped before the memo showed any
        QCOMPARE(TerminalText(), ExpectedTerminalText());
        QVERIFY(TerminalText().startsWith(QStringLiteral("[8 ältere Zeilen verworfen]\n")));
    }

    // Output that extends one long line must cost no more to show than output in lines:
    // the memo showed the whole line anew at each turn of the event loop (some 30,000
    // instructions a second); ten times that still tells it from the mended memo's millions.
    // Nothing the program printed is missing once the memo has caught up.
    void PrintingOnOneLineStaysFastAndShowsEverything()
    {
        OpenEmulatorOn({"      MOVI R2, 8", "      LSLI R2, 12", "      MOVI R3, 8", "      LSLI R3, 2",
                        "      STW R3, 0(R2)", "      MOVI R4, 0", "      STW R4, 2(R2)", "loop: .PRDEZ R1",
                        "      .PRSTR R2", "      ADDI R1, 1", "      BR loop"});
        // Stop ends this run after a second, whatever the speed: the bound only catches a
        // Stop that never comes.
        m_pump.AllowSteps(2'000'000'000);
        QTimer::singleShot(1000, Control<QPushButton>("Button4"), &QPushButton::click);
        QElapsedTimer elapsed;
        elapsed.start();
        Click("goBut");
        const qint64 ran = std::max<qint64>(elapsed.elapsed(), 1);
        QVERIFY2(Machine().InstructionCount / static_cast<std::uint64_t>(ran) > 130,
                 qPrintable(QStringLiteral("%1 instructions in %2 ms").arg(Machine().InstructionCount).arg(ran)));
        QVERIFY(Machine().Terminal.Lines.front().size() > 2048);
        QTRY_COMPARE(TerminalMemo()->Text(), ExpectedTerminalText());
        QVERIFY(TerminalMemo()->blockCount() > 2);
    }

    // A long line is shown in blocks of bounded length, so showing its changed end costs
    // the same however long it is; it must read as one line all the same. Steps: "a1025"
    // prints 1025 letters, "b3" takes three back, "e" prints an emoji (a surrogate pair),
    // "m" an e and a combining acute accent, "l" a line feed character, "n" starts a new
    // line, "c" clicks "Clear Disp", "|" lets the memo show what came so far.
    void ALongLineIsShownInBlocksAndReadsAsOneLine_data()
    {
        const int block = int(TerminalBlocks::MaxLength);
        const auto letters = [](int count) { return QStringLiteral("a%1").arg(count); };
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("blocks");
        QTest::newRow("a full block") << QStringList{letters(block)} << 1;
        QTest::newRow("one more starts a block") << QStringList{letters(block + 1)} << 2;
        QTest::newRow("a character at a time over the edge")
            << QStringList{letters(block - 2), "|", "a1", "|", "a1", "|", "a1", "|", "a1"} << 2;
        QTest::newRow("a backspace across the edge") << QStringList{letters(block + 1), "|", "b1"} << 1;
        QTest::newRow("backspaces over two edges, then more letters, in one turn")
            << QStringList{letters(3 * block + 5), "|", QStringLiteral("b%1").arg(2 * block + 10), "a50"} << 2;
        QTest::newRow("every character taken back")
            << QStringList{letters(2 * block), "|", QStringLiteral("b%1").arg(2 * block)} << 1;
        QTest::newRow("an emoji on the edge stays whole") << QStringList{letters(block - 1), "e", "a1"} << 2;
        QTest::newRow("an emoji reaching the edge over two turns")
            << QStringList{letters(block - 1), "|", "e", "|", "a1"} << 2;
        QTest::newRow("a combining accent stays with its letter")
            << QStringList{letters(block - 1), "m", "|", "a1"} << 2;
        QTest::newRow("a line feed character inside a long line")
            << QStringList{letters(block), "l", letters(block)} << 3;
        QTest::newRow("lines after a long line") << QStringList{letters(2 * block + 1), "n", "a3", "n"} << 5;
        QTest::newRow("a clear empties the long line's blocks")
            << QStringList{letters(3 * block), "|", "c", "|", "a5"} << 1;
        QTest::newRow("a clear and new output in one turn") << QStringList{letters(3 * block), "|", "c", "a5"} << 1;
        // Past TerminalMaxCharacters the oldest full lines go, each in many blocks; one turn
        // sees a drop and new lines together. 17 full lines and one letter leave 15 and
        // the letter's line below the note.
        const QString fullLine = letters(int(TerminalMaxLineLength));
        QTest::newRow("the scrollback drops long lines")
            << QStringList{fullLine, "|",      fullLine, fullLine, fullLine, fullLine, fullLine,
                           fullLine, fullLine, fullLine, "|",      fullLine, fullLine, fullLine,
                           fullLine, fullLine, fullLine, fullLine, fullLine, "|",      "a1"}
            << 1 + 15 * int(TerminalMaxLineLength / block) + 1;
    }
    void ALongLineIsShownInBlocksAndReadsAsOneLine()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, blocks);
        OpenEmulatorOn({"HALT"});
        for (const QString& step : steps) {
            const int count = step.mid(1).toInt();
            switch (step[0].unicode()) {
            case u'a': TerminalAppend(Machine(), Letters(count)); break;
            case u'b':
                for (int i = 0; i < count; ++i) TerminalBackspace(Machine());
                break;
            case u'e': TerminalAppend(Machine(), QString::fromUcs4(U"\U0001F600")); break;
            case u'm': TerminalAppend(Machine(), QStringLiteral("e\u0301")); break;
            case u'l': TerminalAppend(Machine(), QStringLiteral("\n")); break;
            case u'n': TerminalNewLine(Machine()); break;
            case u'c': Click("Button5"); break;
            case u'|': CheckTheShownTerminal(); break;
            }
            if (QTest::currentTestFailed()) return;
        }
        CheckTheShownTerminal();
        QCOMPARE(TerminalMemo()->blockCount(), blocks);
    }

    // A copy from the memo's menu gives the terminal's lines, a long one unbroken, from
    // wherever the selection starts to wherever it ends.
    void CopyingGivesALongLineWhole_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("lineFrom");  // in the text the machine holds
        QTest::addColumn<int>("lineTo");
        const int edge = int(TerminalBlocks::MaxLength);  // where the first block ends
        QTest::newRow("across a block edge") << edge - 4 << edge + 5 << edge - 4 << edge + 4;
        QTest::newRow("up to the block edge") << edge - 4 << edge << edge - 4 << edge;
        QTest::newRow("from the block edge") << edge << edge + 3 << edge << edge + 2;
        // The first line holds one and a half blocks: its end is one further in the memo
        // than in the text, past the block edge's break.
        const int end = edge + edge / 2;
        QTest::newRow("across the end of a line") << end - 2 << end + 4 << end - 3 << end + 3;
        QTest::newRow("everything") << 0 << -1 << 0 << -1;
    }
    void CopyingGivesALongLineWhole()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, lineFrom);
        QFETCH(int, lineTo);
        OpenEmulatorOn({"HALT"});
        TerminalAppend(Machine(), Letters(int(TerminalBlocks::MaxLength * 3 / 2)));
        TerminalNewLine(Machine());
        TerminalAppend(Machine(), Letters(10));
        Settle();
        const QString machineText = ExpectedTerminalText();
        QTextCursor selection(TerminalMemo()->document());
        selection.setPosition(from);
        if (to < 0)
            selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        else
            selection.setPosition(to, QTextCursor::KeepAnchor);
        TerminalMemo()->setTextCursor(selection);
        TerminalMemo()->copy();
        const QString expected = lineTo < 0 ? machineText.mid(lineFrom) : machineText.mid(lineFrom, lineTo - lineFrom);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    // A character that would end a block in the document must not split a terminal line.
    void ALineBreakCharacterInsideALineStaysInItsLine()
    {
        OpenEmulatorOn({"HALT"});
        TerminalAppend(Machine(),
                       QStringLiteral("a\nb\x2029"
                                      "c"));
        TerminalNewLine(Machine());
        TerminalAppend(Machine(), QStringLiteral("d"));
        QCOMPARE(TerminalText(), QStringLiteral("a\uFFFDb\uFFFDc\nd"));
        QCOMPARE(TerminalMemo()->blockCount(), 2);
    }

    void ATypedKeyReachesTheProgramThroughAnInterruptAndRfi()
    {
        Options().InterOPT = true;
        OpenEmulatorOn(Echo);
        auto* interrupt = Control<QPushButton>("IntBut");
        QVERIFY(interrupt->isEnabled());
        QTest::keyClick(TerminalMemo(), 'a');  // read-only ("RO?" checked): the key goes nowhere
        QCOMPARE(Machine().PendingInterrupt, NoInterrupt);

        QTest::mouseClick(Control<QCheckBox>("ROBox"), Qt::LeftButton);
        Click("Button2");
        Click("Button2");  // R1 = 0x7000
        QTest::keyClick(TerminalMemo(), 'a');
        QTest::keyClick(TerminalMemo(), 'b');  // lost: no interrupt until the RFI
        QCOMPARE(PeekWord(Machine(), KeyData), Word{'a'});
        QCOMPARE(PeekWord(Machine(), InterruptCause), CauseTerminalKey);
        QVERIFY(!interrupt->isEnabled());
        QCOMPARE(TerminalText(), QString());  // typing never writes into the memo

        Click("Button2");  // BR idle, then into the handler
        QCOMPARE(Machine().PC, Word{0x0100});
        QCOMPARE(Machine().EPC, Word{0x0004});
        for (int i = 0; i < 6; ++i) Click("Button2");
        QCOMPARE(Machine().PC, Word{0x0004});
        QVERIFY(interrupt->isEnabled());
        QCOMPARE(TerminalText(), QStringLiteral("a"));

        QTest::keyClick(TerminalMemo(), Qt::Key_Return);
        QCOMPARE(PeekWord(Machine(), KeyData), Word{13});
    }

    // One byte per key: a character above U+00FF has no key and is dropped, so its low
    // byte never reaches the program as another character.
    void ATypedCharacterWithoutAKeyIsDropped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");  // -1: no request
        QTest::newRow("e acute") << QStringLiteral("\u00E9") << 0xE9;
        QTest::newRow("y diaeresis, the last key") << QStringLiteral("\u00FF") << 0xFF;
        QTest::newRow("L stroke, low byte A") << QStringLiteral("\u0141") << -1;
        QTest::newRow("euro sign") << QStringLiteral("\u20AC") << -1;
        QTest::newRow("beyond 16 bits") << QString::fromUcs4(U"\U0001F600") << -1;
    }
    void ATypedCharacterWithoutAKeyIsDropped()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        Options().InterOPT = true;
        OpenEmulatorOn(Echo);
        QTest::mouseClick(Control<QCheckBox>("ROBox"), Qt::LeftButton);  // the terminal takes keys
        QTest::sendKeyEvent(QTest::Press, TerminalMemo(), Qt::Key_unknown, typed, Qt::NoModifier);
        if (code < 0) {
            QCOMPARE(Machine().PendingInterrupt, NoInterrupt);
            QVERIFY(Control<QPushButton>("IntBut")->isEnabled());
            QCOMPARE(PeekWord(Machine(), KeyData), Word{0});
        } else {
            QCOMPARE(PeekWord(Machine(), KeyData), Word(code));
            QCOMPARE(PeekWord(Machine(), InterruptCause), CauseTerminalKey);
        }
    }

    // The request waits for the next instruction; its handler is IsrAddress itself or,
    // with "Trap ?", vector 0 of the table there.
    void TheInterruptButtonEntersTheHandlerAfterTheNextInstruction_data()
    {
        QTest::addColumn<bool>("vectorTable");
        QTest::addColumn<int>("handler");
        QTest::newRow("ISR address") << false << 0x0100;
        QTest::newRow("vector table") << true << 0x0110;
    }
    void TheInterruptButtonEntersTheHandlerAfterTheNextInstruction()
    {
        QFETCH(bool, vectorTable);
        QFETCH(int, handler);
        Options().InterOPT = true;
        Options().Trap_opt = vectorTable;
        OpenEmulatorOn({"MOVI R1, 1", "idle: BR idle", ".ORG $100", ".DEFW $110", ".ORG $110", "HALT"});
        Click("Button2");
        Click("IntBut");
        auto* interrupt = Control<QPushButton>("IntBut");
        QVERIFY(!interrupt->isEnabled());
        QCOMPARE(PeekWord(Machine(), InterruptCause), CauseButton);
        QCOMPARE(Machine().PC, Word{0x0002});  // nothing taken while the machine stands

        Click("Button2");  // BR idle, then into the handler
        QCOMPARE(Machine().PC, Word(handler));
        QCOMPARE(Machine().EPC, Word{0x0002});
        QCOMPARE(Cell("regis", EpcRow, 1), QStringLiteral("0x0002"));
        QCOMPARE(Machine().PendingInterrupt, NoInterrupt);
        QVERIFY(!interrupt->isEnabled());
    }

    void AnInterruptDuringGoIsTakenByTheRun()
    {
        Options().InterOPT = true;
        OpenEmulatorOn({"idle: BR idle", ".ORG $100", "HALT"});
        m_pump.After(100, [this] { Click("IntBut"); });
        Click("goBut");
        QVERIFY(Machine().Stopped);
        QCOMPARE(Machine().PC, Word{0x0100});
        QCOMPARE(Machine().EPC, Word{0x0000});
    }

    // A press into the writable terminal, a double click's second press too, puts the caret
    // after the last character of the whole text; read-only, the caret goes where clicked.
    void AClickIntoTheTerminalPutsTheCaret_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("writable") << true << false;
        QTest::newRow("writable, double click") << true << true;
        QTest::newRow("read-only") << false << false;
    }
    void AClickIntoTheTerminalPutsTheCaret()
    {
        QFETCH(bool, writable);
        QFETCH(bool, doubleClick);
        OpenEmulatorOn({"HALT"});
        TerminalAppend(Machine(), QStringLiteral("first"));
        TerminalNewLine(Machine());
        TerminalAppend(Machine(), QStringLiteral("second"));
        QCOMPARE(TerminalText(), QStringLiteral("first\nsecond"));
        if (writable) QTest::mouseClick(Control<QCheckBox>("ROBox"), Qt::LeftButton);

        QPlainTextEdit* memo = TerminalMemo();
        QTextCursor start(memo->document());
        const QPoint firstLine = memo->cursorRect(start).center() + QPoint(2, 0);
        if (doubleClick)
            QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, firstLine);
        else
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, firstLine);
        const int end = memo->document()->characterCount() - 1;
        QCOMPARE(memo->textCursor().position() == end, writable);
        QVERIFY(!memo->textCursor().hasSelection());
    }

    void TheClockPostsCauseTwoUntilStopped()
    {
        Options().InterOPT = true;
        Options().ClockInterval = 5;
        OpenEmulatorOn({"loop: BR loop"});
        auto* clock = Control<QPushButton>("Button1");
        QVERIFY(clock->isEnabled());
        Click("Button1");
        QCOMPARE(clock->text(), QStringLiteral("Stop Clock"));
        QTRY_COMPARE(Machine().PendingInterrupt, 0);
        QCOMPARE(PeekWord(Machine(), InterruptCause), CauseClock);
        QVERIFY(!Control<QPushButton>("IntBut")->isEnabled());
        Click("Button1");
        QCOMPARE(clock->text(), QStringLiteral("Start Clock"));

        Click("Button1");  // closing the window stops the clock too
        Emu().close();
        QCOMPARE(clock->text(), QStringLiteral("Start Clock"));
        QVERIFY(!Control<QTimer>("Timer1")->isActive());
    }

    // A run hands Qt its events in slices of a few milliseconds; a shorter clock interval
    // must still tick at its rate during Go. The benchmark holds it to 2 %; here half the
    // rate is enough to tell a slice-bound clock (a quarter of it at 1 ms) from the mended one.
    void AOneMillisecondClockKeepsItsRateDuringGo()
    {
        Options().InterOPT = true;
        Options().ClockInterval = 1;
        OpenEmulatorOn({"start: MOVI R5, 0", "wait:  BR wait", "      .ORG $100", "isr:  MOVI R1, 7",
                        "      LSLI R1, 12", "      LDW R2, 10(R1)", "      CMPEI R2, 2", "      BF done",
                        "      ADDI R5, 1", "done: RFI"});
        Click("Button1");                  // "Start Clock"
        m_pump.AllowSteps(2'000'000'000);  // an idle second at full speed, ended by Stop
        QTimer::singleShot(1000, Control<QPushButton>("Button4"), &QPushButton::click);
        QElapsedTimer elapsed;
        elapsed.start();
        Click("goBut");
        const qint64 due = elapsed.elapsed();
        Click("Button1");
        QVERIFY2(Machine().R[5] > due / 2,
                 qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(Machine().R[5]).arg(due)));
    }

    // The clock example as a student may run it: the clock started before the first step,
    // so that a tick waits when the program has run one instruction, and R1 still holding
    // what the student typed into it before.
    void TheClockExampleCountsATickAfterItsFirstInstruction()
    {
        Options().InterOPT = true;
        Options().ClockInterval = 5;
        m_pump.AllowSteps(20'000'000);  // the program idles until the fifth tick
        m_dialogs->FileNames.push_back(QStringLiteral(Q5_EXAMPLES_DIR "/clock-interrupt.asm"));
        Run("Load1");
        Run("MenuAssemble");
        QVERIFY(Item("Emulator1")->isEnabled());
        Run("Emulator1");
        QVERIFY(QTest::qWaitForWindowExposed(&Emu()));
        TypeIntoCell("regis", 1, 1, "$8001");
        Click("Button1");  // "Start Clock"
        QTRY_COMPARE(Machine().PendingInterrupt, 0);
        Click("Button1");  // "Stop Clock": the tick waits for the next step
        Click("Button2");  // "step"
        QCOMPARE(Cell("regis", PcRow, 1), QStringLiteral("0x0100"));
        Click("Button1");
        Click("goBut");
        QVERIFY(Machine().Stopped);
        QCOMPARE(TerminalText(), QStringLiteral("5"));
        QCOMPARE(Machine().DisplayValue, Word{5});
        QCOMPARE(m_workbench->mQ5Form.Lines(), QStringList{});
        QCOMPARE(m_dialogs->Unexpected, 0);
    }

    void TheDisplayShowsTheWordInSevenSegmentDigits()
    {
        OpenEmulatorOn({"MOVI R2, 10", "LSLI R2, 4", "ADDI R2, 11", "LSLI R2, 4", "ADDI R2, 12", "LSLI R2, 4",
                        "ADDI R2, 13", "MOVI R1, 7", "LSLI R1, 12", "STW R2, 2(R1)", "HALT"});
        Click("goBut");
        QCOMPARE(Machine().DisplayValue, Word{0xABCD});
        Settle();
        const QImage image = Control<SevenSegmentDisplay>("Display")->grab().toImage();
        const QColor red(255, 0, 0);
        const QColor green(0, 128, 0);
        // Digit 1 is "b": segments 2, 3, 4, 5 and 7 lit; 1 (top) and 6 (upper right) dark.
        const int left = 1 + 40;
        const int top = 1;
        const struct {
            int x;
            int y;
            bool lit;
        } segments[] = {{15, 5, false}, {15, 25, true},  {15, 45, true}, {5, 15, true},
                        {5, 35, true},  {25, 15, false}, {25, 35, true}};
        RowChecks rows;
        for (std::size_t segment = 0; segment < std::size(segments); ++segment) {
            rows.Next(QStringLiteral("b, segment %1 lit").arg(segment + 1));
            const auto& s = segments[segment];
            rows.Compare(image.pixelColor(left + s.x, top + s.y) == red, s.lit);
        }
        QCOMPARE(image.pixelColor(left, top + 20), green);
        QCOMPARE(image.pixelColor(left + 30, top + 20), green);
        // The other digits by their patterns: A, C and d.
        for (const auto& [digit, pattern] : {std::pair{0, 123}, std::pair{2, 29}, std::pair{3, 118}}) {
            for (int segment = 0; segment < 7; ++segment) {
                rows.Next(QStringLiteral("digit %1, segment %2 lit").arg(digit).arg(segment + 1));
                const auto& s = SevenSegmentDisplay::SegmentTable[std::size_t(segment)];
                const QPoint middle(1 + 40 * digit + s.X + (s.Horizontal ? 8 : 0), 1 + s.Y + (s.Horizontal ? 0 : 8));
                rows.Compare(image.pixelColor(middle) == red, (pattern >> segment & 1) != 0);
            }
        }
        QVERIFY2(rows.Passed(), rows.Report());
    }
};

QTEST_MAIN(EmulatorDevicesTest)
#include "EmulatorDevicesTest.moc"
