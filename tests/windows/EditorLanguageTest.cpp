// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QToolTip>

using namespace q5;

// The editor explains the text while the user types: colours, squiggles under errors with
// their text, tips, completion and jumps to a definition; never an error marker of its own.
class EditorLanguageTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    // Two blocks with a local label each, and a global label before them.
    const QStringList m_blocks{"START:  MOVI R1, 5", "        .LOCAL",    "@A:     SUBI R1, 1",
                               "        BF @A",      "        .ENDLOCAL", "        .LOCAL",
                               "@B:     SUBI R1, 1", "        BF @B",     "        .ENDLOCAL"};

    // keyClicks knows ASCII only; an umlaut comes as the text of a key.
    void TypeAnyText(const QString& text)
    {
        // Characters from 0x80 up go out as an unknown key that carries the character as its text,
        // so "ä" arrives the way a keyboard layout would deliver it.
        for (const QChar c : text)
            if (c.unicode() < 0x80)
                QTest::keyClick(Editor().InputWidget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, Editor().InputWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Types line after line; Escape first, so an open completion list does not take the Return.
    void TypeLines(const QStringList& lines)
    {
        // Return is pressed between lines only: there is none before the first line and none after
        // the last, so the caret stays at the end of the last typed line.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
            TypeAnyText(lines[i]);
            QTest::keyClick(Editor().InputWidget(), Qt::Key_Escape);
        }
    }
    void GoToEnd() { QTest::keyClick(Editor().InputWidget(), Qt::Key_End, Qt::ControlModifier); }
    // Finds the first occurrence and gives -1 when there is none, so a fragment must not appear
    // earlier in its line by chance.
    static qsizetype ColumnOf(const QString& line, const QString& fragment) { return line.indexOf(fragment); }
    void RestMouseOn(int line, qsizetype column)
    {
        // Hides the tip of an earlier position first; otherwise its old text could satisfy the
        // next check before the new tip is up.
        QToolTip::hideText();
        QTest::mouseMove(Editor().TextArea(), Editor().PointOf(line, column));
    }
    QColor PixelAt(int line, qsizetype column)
    {
        // Renders the text area afresh on each call, so the pixel shows the present state and not
        // an earlier grab.
        const QImage image = Editor().TextArea()->grab().toImage();
        return image.pixelColor(Editor().PointOf(line, column));
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void EveryKindOfTokenHasItsColourAsSoonAsItIsTyped_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<TextStyle>("style");
        QTest::newRow("label") << 1 << "START" << TextStyle::Label;
        QTest::newRow("mnemonic") << 1 << "MOVI" << TextStyle::Mnemonic;
        QTest::newRow("register") << 1 << "R1" << TextStyle::Register;
        QTest::newRow("hexadecimal number") << 1 << "1F" << TextStyle::Number;
        QTest::newRow("comment") << 1 << "; Zähler" << TextStyle::Comment;
        QTest::newRow("comment behind an umlaut") << 1 << "ler" << TextStyle::Comment;
        QTest::newRow("between tokens") << 1 << ", " << TextStyle::Plain;
        QTest::newRow("local label") << 2 << "@LOOP" << TextStyle::Label;
        QTest::newRow("directive") << 2 << ".DEFW" << TextStyle::Directive;
        QTest::newRow("label reference") << 2 << "start" << TextStyle::LabelReference;
        QTest::newRow("malformed number") << 2 << "12Q" << TextStyle::MalformedNumber;
        QTest::newRow("string with a semicolon") << 3 << "a;b" << TextStyle::String;
        QTest::newRow("local label reference") << 4 << "@LOOP" << TextStyle::LabelReference;
        QTest::newRow("mnemonic in lower case") << 4 << "bt" << TextStyle::Mnemonic;
        QTest::newRow("register where the comma is missing") << 5 << "R1" << TextStyle::Register;
    }
    void EveryKindOfTokenHasItsColourAsSoonAsItIsTyped()
    {
        QFETCH(int, line);
        QFETCH(QString, fragment);
        QFETCH(TextStyle, style);
        const QStringList lines{"START:  MOVI R1, $1F     ; Zähler", "@LOOP:  .DEFW start, 12Q",
                                "        .ASCII \"a;b\"", "        bt @LOOP", "        ADDU R2 R1"};
        TypeLines(lines);
        const qsizetype column = ColumnOf(lines[line - 1], fragment);
        QVERIFY(column >= 0);
        for (qsizetype c = column; c < column + fragment.size(); ++c) QCOMPARE(Editor().StyleAt(line, c), style);
    }

    // The colours of a line come from all of it: a change at the very end of the text, typed
    // or undone, colours its line again from the start.
    void UndoAtTheEndColoursTheLastLineAgain()
    {
        Editor().SetLines({"        MOVI R1, 1", "        HALT"});  // opened: one undo step per key
        GoToEnd();
        QTest::keyClick(Editor().InputWidget(), Qt::Key_X);
        QCOMPARE(Editor().StyleAt(2, 8), TextStyle::Plain);  // HALTX: no mnemonic
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(50);  // the view has painted the text since
        QCOMPARE(Editor().Lines().last(), QStringLiteral("        HALT"));
        for (qsizetype column = 8; column < 12; ++column) QCOMPARE(Editor().StyleAt(2, column), TextStyle::Mnemonic);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Backspace);
        QTest::qWait(50);
        QCOMPARE(Editor().StyleAt(2, 8), TextStyle::Plain);  // HAL: no mnemonic either
    }

    void SquigglesFollowTheTextAfterAPauseAndNeverTouchTheAssembleCommand()
    {
        TypeLines({"        FOO R1", "        BR DONE", "        MOVI R99, 1"});
        QVERIFY(Editor().Squiggles().empty());  // not while the user is still typing
        QTRY_COMPARE(Editor().Squiggles(), (std::vector<TextPlace>{{1, 8, 11}, {2, 11, 15}, {3, 13, 16}}));

        RestMouseOn(1, 9);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Assemblerbefehl erwartet"));
        RestMouseOn(3, 14);
        QTRY_VERIFY(QToolTip::text().startsWith(QStringLiteral("Register erwartet\nRegister sind R0 bis R15")));
        QCOMPARE(ListEntries(), QStringList());

        QCOMPARE(ErrorList()->count(), 0);
        for (int line = 1; line <= Editor().LineCount(); ++line) QCOMPARE(Editor().ErrorMarkersOn(line), 0);
        QVERIFY(!Item("Emulator1")->isEnabled());

        // Defining the label elsewhere takes the squiggle off its use.
        GoToEnd();
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        TypeLines({"DONE:   HALT"});
        QTRY_COMPARE(Editor().Squiggles(), (std::vector<TextPlace>{{1, 8, 11}, {3, 13, 16}}));

        for (const int line : {1, 3}) {
            QTest::mouseClick(Editor().TextArea(), Qt::LeftButton, {}, Editor().PointOf(line, 0));
            QTest::keyClick(Editor().InputWidget(), Qt::Key_End, Qt::ShiftModifier);
            TypeLines({"        MOVI R1, 1"});
        }
        QTRY_VERIFY(Editor().Squiggles().empty());
        QVERIFY(!Item("Emulator1")->isEnabled());
        Run("MenuAssemble");
        QVERIFY(Item("Emulator1")->isEnabled());
    }

    // The options dialog's check boxes change what the assembler accepts; the squiggles follow.
    void SquigglesFollowTheOptions()
    {
        TypeLines({"        TRAP 1", "        LDW R1, 20(R0)", "        HALT"});
        QTRY_COMPARE(Editor().Squiggles(), (std::vector<TextPlace>{{1, 8, 12}}));
        m_workbench->Form3.show();
        const auto click = [&](const char* name) {
            auto* box = m_workbench->Form3.findChild<QCheckBox*>(QLatin1String(name));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        };
        click("Trap_opt");
        QTRY_VERIFY(Editor().Squiggles().empty());
        click("ByteOffset");
        QTRY_COMPARE(Editor().Squiggles(), (std::vector<TextPlace>{{2, 16, 18}}));
        QVERIFY(!m_workbench->Options.ByteOffset && m_workbench->Options.Trap_opt);
    }

    // A mistake the code shows without running: an orange squiggle of its own with the
    // check's hint, gone when its switch in the options dialog is off.
    void ACertainMistakeIsAWarningUntilItsSwitchIsOff()
    {
        TypeLines({"        JSR outer", "        HALT", "outer:  JSR inner", "        JMP R15", "inner:  JMP R15"});
        QTRY_COMPARE(Editor().WarningSquiggles(), (std::vector<TextPlace>{{3, 8, 11}}));
        QVERIFY(Editor().Squiggles().empty());
        RestMouseOn(3, 9);
        // The hint first, then what the mnemonic's tip says; the long sentence broken at spaces,
        // not one line across the screen.
        QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral(
                         "Hinweis: Dieses JSR überschreibt R15, das die Rücksprungadresse des Unterprogramms ab\n"
                         "Zeile 3 hält und vorher nicht gesichert wurde: JMP R15 in Zeile 4 kehrt dann nicht zum\n"
                         "Aufrufer zurück\n\nJSR")),
                     qPrintable(QToolTip::text()));
        Run("MenuAssemble");  // a warning is no error: the program assembles
        QVERIFY(Item("Emulator1")->isEnabled());
        QCOMPARE(ErrorList()->count(), 0);  // nor an entry of the error list

        m_workbench->Form3.show();
        auto* box = m_workbench->Form3.findChild<QCheckBox*>(QStringLiteral("CheckReturn"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTRY_VERIFY(Editor().WarningSquiggles().empty());
    }

    void RestingTheMouseExplainsWhatLiesUnderIt_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("mnemonic") << 1 << "MOVI"
                                  << "MOVI";
        // The tip gives the decimal 5 as a hexadecimal word of four digits.
        QTest::newRow("number") << 1 << "5"
                                << "$0005";
        QTest::newRow("label") << 4 << "@A"
                               << "Zeile 3";
    }
    void RestingTheMouseExplainsWhatLiesUnderIt()
    {
        QFETCH(int, line);
        QFETCH(QString, fragment);
        QFETCH(QString, explanation);
        Editor().SetLines(m_blocks);
        RestMouseOn(line, ColumnOf(m_blocks[line - 1], fragment));
        // Only a part of the tip is compared; on failure the whole tip is printed.
        QTRY_VERIFY2(QToolTip::text().contains(explanation), qPrintable(QToolTip::text()));
    }

    void CompletionOffersWhatMayStandAtTheCursor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("askWithCtrlSpace");
        QTest::addColumn<bool>("moveInList");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        QTest::addColumn<QString>("lineAfterReturn");
        QTest::newRow("local label of this block only")
            << "        BT @" << true << false << QStringList{"@B"} << QStringList{"@A"} << "        BT @B";
        QTest::newRow("labels and registers")
            << "        BT " << true << false << QStringList{"START", "@B", "R15", "SP"} << QStringList{"@A", "MOVI"}
            << "";
        QTest::newRow("opened by itself, Return is a line break")
            << "        BT ST" << false << false << QStringList{"START"} << QStringList{"R1", "SP"} << "        BT ST";
        QTest::newRow("a move in the list chooses the entry")
            << "        BT ST" << false << true << QStringList{"START"} << QStringList{} << "        BT START";
        QTest::newRow("typed in lower case, a label as defined")
            << "        bt st" << false << true << QStringList{"START"} << QStringList{} << "        bt START";
        QTest::newRow("registers in the case typed")
            << "        bt r" << true << false << QStringList{"r0", "r15"} << QStringList{"R15", "START"} << "";
        QTest::newRow("mnemonics in the statement field")
            << "        MO" << false << false << QStringList{"MOV", "MOVI"} << QStringList{"START", ".LOCAL"} << "";
        QTest::newRow("no list for a word that is its only match")
            << "        BT START" << true << false << QStringList{} << QStringList{"START"} << "        BT START";
    }
    void CompletionOffersWhatMayStandAtTheCursor()
    {
        QFETCH(QString, typed);
        QFETCH(bool, askWithCtrlSpace);
        QFETCH(bool, moveInList);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        QFETCH(QString, lineAfterReturn);
        Editor().SetLines(m_blocks);
        GoToEnd();
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Up);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_End);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        Type(typed);
        if (askWithCtrlSpace) QTest::keyClick(Editor().InputWidget(), Qt::Key_Space, Qt::ControlModifier);
        const QStringList shown = Editor().CompletionsShown();
        for (const QString& item : offered) QVERIFY2(shown.contains(item), qPrintable(item));
        for (const QString& item : notOffered) QVERIFY2(!shown.contains(item), qPrintable(item));
        if (lineAfterReturn.isEmpty()) return;
        if (moveInList) QTest::keyClick(Editor().InputWidget(), Qt::Key_Down);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        QCOMPARE(Editor().Lines().at(8), lineAfterReturn);
    }

    // Types text key by key as a student does: Return at each line end, Tab for a tab.
    void TypeKeyByKey(const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
            else if (c == u'\t')
                QTest::keyClick(Editor().InputWidget(), Qt::Key_Tab);
            else
                TypeAnyText(QString(c));
        }
    }

    // The completion list that opens on the way never changes what Enter and Tab do: the
    // examples, and the words that used to be completed into the next line or eat a tab.
    void TypingAProgramGivesItBackByteForByte()
    {
        QStringList texts{"HALT\nX", "\t.LOCAL\n@L:\tBF @L\n\t.ENDLOCAL\n",
                          "LOOP:\tMOV R1, R1\tX\n\tBR LOOP\n\tBR LOOP\t; weiter\n", "\tjsr\tsh\nsh:\tmovi r1, 1\n"};
        QDirIterator files(QStringLiteral(Q5_EXAMPLES_DIR), {QStringLiteral("*.asm")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) texts << QString::fromUtf8(Contents(files.next()));
        QVERIFY(texts.size() >= 14);
        for (const QString& text : texts) {
            Editor().Clear();
            TypeKeyByKey(text);
            // Line by line first, so that a failure names the line that came out wrong.
            QCOMPARE(Editor().Lines(), text.split(u'\n'));
            QCOMPARE_EQ(Editor().Lines().join(u'\n').toUtf8(), text.toUtf8());
        }
    }

    void ALabelLeadsToItsDefinition_data()
    {
        QTest::addColumn<bool>("ctrlClick");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<int>("definitionLine");
        QTest::newRow("F12, local label") << false << 8 << "@B" << 7;
        QTest::newRow("Ctrl+click, local label") << true << 4 << "@A" << 3;
        QTest::newRow("F12, global label") << false << 10 << "START" << 1;
    }
    void ALabelLeadsToItsDefinition()
    {
        QFETCH(bool, ctrlClick);
        QFETCH(int, line);
        QFETCH(QString, fragment);
        QFETCH(int, definitionLine);
        Editor().SetLines(m_blocks + QStringList{"        BR START"});
        // One column further than the fragment's start, so the click falls inside the label and
        // not on its edge.
        const QPoint point = Editor().PointOf(line, ColumnOf(Editor().Lines()[line - 1], fragment) + 1);
        if (ctrlClick) {
            QTest::mouseClick(Editor().TextArea(), Qt::LeftButton, Qt::ControlModifier, point);
        } else {
            // F12 works from the caret, so a plain click has to put it on the label first.
            QTest::mouseClick(Editor().TextArea(), Qt::LeftButton, {}, point);
            QTest::keyClick(Editor().InputWidget(), Qt::Key_F12);
        }
        QCOMPARE(Editor().CaretLine(), definitionLine);
        // The jump also selects the label at its definition, without the colon.
        QCOMPARE(Editor().SelectedText(), fragment);
    }

    // The colours are painted under the line backgrounds: the error line and the breakpoint
    // line still show in full, between the tokens too.
    void TheLineBackgroundsStillShow_data()
    {
        QTest::addColumn<bool>("breakpoint");
        QTest::addColumn<QColor>("color");
        QTest::newRow("chosen error line") << false << QColor(255, 0, 0);
        QTest::newRow("breakpoint line") << true << QColor(166, 202, 240);
    }
    void TheLineBackgroundsStillShow()
    {
        QFETCH(bool, breakpoint);
        QFETCH(QColor, color);
        const QString line2 = breakpoint ? QStringLiteral("        MOVI R1, 5  ; Kommentar")
                                         : QStringLiteral("        MOVX R1, 5  ; Kommentar");
        Editor().SetLines({"        .ORG $100", line2, "        HALT"});
        Run("MenuAssemble");
        if (breakpoint) {
            Run("Emulator1");
            QTest::mouseClick(Editor().TextArea(), Qt::LeftButton, {}, Editor().PointOf(2, 3));
        }
        QTRY_COMPARE(Editor().LineBackground(2), std::optional<QColor>(color));
        QCOMPARE(Editor().StyleAt(2, line2.indexOf(u';')), TextStyle::Comment);
        // All three columns are blanks, so no glyph hides the background: 2 in the indent, 12
        // behind the mnemonic and 19 before the semicolon at 20. The cast gives the list a single
        // element type.
        for (const qsizetype column : {qsizetype(2), line2.indexOf(u' ', 8), line2.indexOf(u';') - 1})
            QCOMPARE(PixelAt(2, column), color);
        // The next line stays white, so the colour does not spill over.
        QCOMPARE(PixelAt(3, 2), QColor(Qt::white));
    }
};

QTEST_MAIN(EditorLanguageTest)
#include "EditorLanguageTest.moc"
