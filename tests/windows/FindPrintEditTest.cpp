// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"

#include "app/FindDialog.h"
#include "app/SourcePrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

using namespace q5;

// Find with its options, printing onto pages, and the edit commands.
class FindPrintEditTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    FindDialog* Finder() { return Window().findChild<FindDialog*>(QStringLiteral("Finder")); }
    // Writes all five settings on every call, so nothing left over from an earlier search counts.
    // The widgets are found by object name: rename one in the dialog and findChild returns null
    // here.
    void SetUpFinder(const QString& text, bool down, bool matchCase, bool wholeWords, bool entireScope)
    {
        Finder()->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(text);
        // Checks the wanted radio button instead of passing down to a single one, because
        // setChecked(false) does not clear the chosen button of an exclusive group.
        Finder()->findChild<QRadioButton*>(down ? QStringLiteral("Down") : QStringLiteral("Up"))->setChecked(true);
        Finder()->findChild<QCheckBox*>(QStringLiteral("MatchCase"))->setChecked(matchCase);
        Finder()->findChild<QCheckBox*>(QStringLiteral("WholeWords"))->setChecked(wholeWords);
        Finder()->findChild<QCheckBox*>(QStringLiteral("EntireScope"))->setChecked(entireScope);
    }
    // Goes through a real mouse click on the button, so the search runs along the same path as for
    // a user and with what SetUpFinder left in the widgets.
    void PressFind()
    {
        QTest::mouseClick(Finder()->findChild<QPushButton*>(QStringLiteral("FindButton")), Qt::LeftButton);
    }

    // One TextOut call. The defaulted comparison covers position and text alike, which lets
    // QCOMPARE check single entries and whole pages.
    struct Recorded {
        int X, Y;
        QString Text;
        bool operator==(const Recorded&) const = default;
    };
    struct RecordingCanvas : PrintCanvas {
        // Starts with one empty page, because TextOut appends to the last page and text may arrive
        // before any NewPage. A text that fits one sheet therefore leaves exactly one entry.
        QList<QList<Recorded>> Pages{{}};
        void TextOut(int x, int y, const QString& text) override { Pages.last().append(Recorded{x, y, text}); }
        void NewPage() override { Pages.append(QList<Recorded>()); }
    };
    // Counts from 1, so list index 65 holds "Zeile 66".
    static QStringList Numbered(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) lines << QStringLiteral("Zeile %1").arg(i);
        return lines;
    }

private slots:
    // Qt Test calls this before every test function and every data row, so a test may change the
    // text, the caret or the dialog without affecting the next one.
    void init()
    {
        // The line and column numbers expected by the search tests refer to this text. "ADD"
        // stands at 1:1, inside "ADDI" at 2:7 and in lower case at 1:14 and 3:1; "R1" stands at
        // 1:5 and 2:12.
        StartWorkbench();
        //                1234567890123456789
        Editor().SetLines({"ADD R1, R2 ; add", "LOOP: ADDI R1, 1", "add R3, R4", "BF LOOP"});
    }
    void cleanup() { StopWorkbench(); }

    void FindHonoursEachOption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("entireScope");
        QTest::addColumn<int>("caretLine");  // where the search starts
        QTest::addColumn<int>("foundLine");
        QTest::addColumn<int>("foundColumn");
        // Found inside "ADDI", since whole words is off.
        QTest::newRow("down, any case") << "add" << true << false << false << false << 2 << 2 << 7;
        QTest::newRow("down, match case") << "add" << true << true << false << false << 2 << 3 << 1;
        QTest::newRow("down, whole words") << "ADD" << true << false << true << false << 2 << 3 << 1;
        QTest::newRow("up") << "ADD" << false << true << false << false << 3 << 2 << 7;
        QTest::newRow("up, whole words") << "ADD" << false << true << true << false << 3 << 1 << 1;
        QTest::newRow("entire scope from behind") << "LOOP" << true << false << false << true << 4 << 2 << 1;
    }
    void FindHonoursEachOption()
    {
        QFETCH(QString, text);
        QFETCH(bool, down);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, entireScope);
        QFETCH(int, caretLine);
        QFETCH(int, foundLine);
        QFETCH(int, foundColumn);
        // The caret goes to column 1 before the dialog opens, as the rows give only a line to
        // start from.
        Editor().SetCaret(caretLine, 1);
        Run("Find1");
        QVERIFY(Finder()->isVisible());
        SetUpFinder(text, down, matchCase, wholeWords, entireScope);
        PressFind();
        QVERIFY(m_dialogs->Messages.isEmpty());
        QCOMPARE(Editor().SelectedText().compare(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), 0);
        QVERIFY(Finder()->isHidden());
        // A downward search leaves the caret behind the match, an upward one in front of it. "add"
        // found down at column 7 puts the caret at 10, and 10 - 3 gives 7 again.
        const int column = Editor().CaretColumn() - (down ? int(text.size()) : 0);
        QCOMPARE(Editor().CaretLine(), foundLine);
        QCOMPARE(column, foundColumn);
    }

    void NotFoundSaysSoAndKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << "MOVI";
        // An empty text counts as not found, with nothing between the quotes of the message; it
        // must not match at the caret.
        QTest::newRow("empty") << "";
    }
    void NotFoundSaysSoAndKeepsTheDialog()
    {
        QFETCH(QString, text);
        Run("Find1");
        SetUpFinder(text, true, false, false, false);
        PressFind();
        QCOMPARE(m_dialogs->Messages,
                 QStringList{QStringLiteral("Konnte \"") + text + QStringLiteral("\" nicht finden.")});
        QVERIFY(Finder()->isVisible());
        QCOMPARE(Editor().CaretLine(), 1);
    }

    void FindNextRepeatsTheLastSearchWithTheDialogClosed()
    {
        Run("Find1");
        SetUpFinder(QStringLiteral("R1"), true, true, false, false);
        PressFind();
        QCOMPARE(Editor().CaretLine(), 1);
        Run("FindNext");
        QCOMPARE(Editor().CaretLine(), 2);
        QCOMPARE(Editor().SelectedText(), QStringLiteral("R1"));
        QVERIFY(Finder()->isHidden());
        Run("FindNext");  // no further R1
        QCOMPARE(m_dialogs->Messages, QStringList{QStringLiteral("Konnte \"R1\" nicht finden.")});
    }

    // Showing a window and hiding it in one handler leaves some window managers without a
    // window to give the keyboard to: F3 that finds needs no dialog at all.
    void FindNextHandsTheKeyboardToTheEditor()
    {
        Run("Find1");
        SetUpFinder(QStringLiteral("R1"), true, true, false, false);
        PressFind();
        QVERIFY(Finder()->isHidden());
        QCOMPARE(QApplication::activeWindow(), &Window());
        QCOMPARE(QApplication::focusWidget(), Editor().InputWidget());

        int shown = 0;
        struct ShowCounter : QObject {
            int& Count;
            explicit ShowCounter(int& count) : Count(count) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Show) ++Count;
                // False lets the event through to the dialog, so counting does not change how it
                // behaves.
                return false;
            }
        } counter(shown);
        Finder()->installEventFilter(&counter);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_F3);
        QCOMPARE(Editor().CaretLine(), 2);
        QCOMPARE(shown, 0);
        QCOMPARE(QApplication::activeWindow(), &Window());
        QCOMPARE(QApplication::focusWidget(), Editor().InputWidget());
        // The x replaces the selected "R1", which proves both that the editor really receives the
        // keys and that the match was still selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QCOMPARE(Editor().Lines().at(1), QStringLiteral("LOOP: ADDI x, 1"));

        QTest::keyClick(Editor().InputWidget(), Qt::Key_F3);  // nothing further: the dialog comes to say so
        // The count runs from the installation of the filter, so 1 means that only the failed
        // search showed the dialog.
        QCOMPARE(shown, 1);
        QVERIFY(Finder()->isVisible());
        QCOMPARE(m_dialogs->Messages, QStringList{QStringLiteral("Konnte \"R1\" nicht finden.")});
        Finder()->removeEventFilter(&counter);
    }

    // However the dialog was left, it comes up again with the keyboard on the find text, all
    // of it selected: what the user types next is the new find text.
    void TheFindTextHasTheKeyboardEveryTimeTheDialogComesUp()
    {
        // Looks up the focus widget at each call and types there, not into the find text by name;
        // a focus in the wrong place then shows as a wrong text.
        const auto typeIntoFocus = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
        auto* findText = Finder()->findChild<QLineEdit*>(QStringLiteral("FindText"));
        Run("Find1");
        // Window activation comes from the window system with a delay, so this waits for it; keys
        // sent earlier could go to another widget.
        QTRY_COMPARE(QApplication::activeWindow(), Finder());
        typeIntoFocus(QStringLiteral("R1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(Finder()->isHidden());
        QCOMPARE(Editor().CaretLine(), 1);

        // Left by a click on an option, then closed; then shown again while still open.
        Run("Find1");
        QTRY_COMPARE(QApplication::activeWindow(), Finder());
        auto* matchCase = Finder()->findChild<QCheckBox*>(QStringLiteral("MatchCase"));
        // Clicks near the left edge, on the box itself. The middle of a wide check box can lie
        // beyond its label, where a click has no effect.
        QTest::mouseClick(matchCase, Qt::LeftButton, {}, QPoint(4, matchCase->height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(Finder()->isHidden());
        Run("Find1");
        QTRY_COMPARE(QApplication::activeWindow(), Finder());
        typeIntoFocus(QStringLiteral("LOOP"));
        // Had the old text not been selected, typing would have given a mixture such as "R1LOOP".
        QCOMPARE(findText->text(), QStringLiteral("LOOP"));
        // Tab takes the focus off the find text while the dialog stays open, so the next Find1 has
        // to bring it back without a fresh showing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Run("Find1");
        QTRY_COMPARE(QApplication::activeWindow(), Finder());
        typeIntoFocus(QStringLiteral("ADDI"));
        QCOMPARE(findText->text(), QStringLiteral("ADDI"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Editor().SelectedText(), QStringLiteral("ADDI"));
        // None of the keys typed above may have ended up in the source text.
        QCOMPARE(Editor().Lines(), (QStringList{"ADD R1, R2 ; add", "LOOP: ADDI R1, 1", "add R3, R4", "BF LOOP"}));
    }

    // Every control of the dialog has a letter of its own: Alt with it reaches that control.
    void EveryOptionHasItsOwnAccelerator()
    {
        Run("Find1");
        QTRY_COMPARE(QApplication::activeWindow(), Finder());
        QSet<QString> letters;
        for (QAbstractButton* button : Finder()->findChildren<QAbstractButton*>()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(button->text()));
            QVERIFY2(!letters.contains(mnemonic.toString()), qPrintable(button->text()));
            letters.insert(mnemonic.toString());
            // Push buttons are only checked for a letter of their own, since pressing it would set
            // off their action in the middle of the loop.
            if (!button->isCheckable()) continue;
            const bool wasChecked = button->isChecked();
            QTest::keySequence(QApplication::focusWidget(), mnemonic);
            QVERIFY2(button->hasFocus(), qPrintable(button->text()));
            // Only check boxes toggle; a radio button that is already chosen stays checked when
            // its letter is pressed.
            if (qobject_cast<QCheckBox*>(button)) QTRY_COMPARE(button->isChecked(), !wasChecked);
        }
        // Keeps the test from passing on a dialog with few or no buttons, where the loop would
        // check next to nothing.
        QVERIFY(letters.size() >= 7);
    }

    void PrintingPutsSixtySixLinesOnAPage()
    {
        RecordingCanvas canvas;
        PrintLines(Numbered(67), canvas);
        QCOMPARE(canvas.Pages.size(), 2);
        const QList<Recorded>& first = canvas.Pages[0];
        QCOMPARE(first.size(), 67);  // 66 lines and the page number
        QCOMPARE(first[0], (Recorded{610, 270, "Zeile 1"}));
        // Lines stand 90 units apart: 270 + 65 * 90 = 6120.
        QCOMPARE(first[65], (Recorded{610, 6120, "Zeile 66"}));
        QCOMPARE(first[66], (Recorded{2150, 6500, "- 1 -"}));
        // The second page begins at 180, one line step higher than the first, and has its page
        // number at the same place although it holds a single line.
        QCOMPARE(canvas.Pages[1], (QList<Recorded>{{610, 180, "Zeile 67"}, {2150, 6500, "- 2 -"}}));

        RecordingCanvas full;  // exactly one page: no empty sheet after it
        PrintLines(Numbered(66), full);
        QCOMPARE(full.Pages.size(), 1);
        QCOMPARE(full.Pages[0].last(), (Recorded{2150, 6500, "- 1 -"}));
    }

    void TabsStopEveryTenColumns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        QTest::newRow("a tab b") << "a\tb" << QStringLiteral("a") + QString(9, ' ') + "b";
        // A tab that stands exactly on a stop moves on by a full ten columns, never by none.
        QTest::newRow("tab at column 10") << "0123456789\tx" << QStringLiteral("0123456789") + QString(10, ' ') + "x";
        QTest::newRow("leading tab") << "\tx" << QString(10, ' ') + "x";
        // The umlaut moves the count to 2, so eight spaces reach the stop at 10 although only one
        // character is printed before them.
        QTest::newRow("umlaut counts two") << "ü\tx" << QStringLiteral("ü") + QString(8, ' ') + "x";
    }
    void TabsStopEveryTenColumns()
    {
        QFETCH(QString, line);
        QFETCH(QString, printed);
        QCOMPARE(ExpandTabs(line), printed);
    }

    void PrintCommandWritesTheTextOntoTheChosenPrinter()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("source.pdf"));
        Editor().SetLines(Numbered(67));
        // Answers in place of a printer dialog and directs the output into a file. It holds pdf by
        // reference, so it may be called only while this function runs.
        m_dialogs->Printer = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        Run("Print1");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The line end belongs to the pattern: without it the "/Type /Pages" entry of the page
        // tree would be counted too.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 2);
        QVERIFY(m_dialogs->Messages.isEmpty());
    }

    void EditCommandsActOnTheEditor()
    {
        Editor().SetLines({"ABC"});
        Editor().SetCaret(1, 2);
        Run("Delete1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("AC")});
        QVERIFY(Item("Undo1")->isEnabled());
        Run("Undo1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("ABC")});
        // The deletion was the only step to take back; setting the text with SetLines is none.
        QVERIFY(!Item("Undo1")->isEnabled());
        QVERIFY(Item("Redo1")->isEnabled());
        Run("Redo1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("AC")});

        Editor().SetCaret(1, 1);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_End, Qt::ShiftModifier);
        Run("Cut1");
        // An emptied editor still has one line, an empty one, and not an empty list.
        QCOMPARE(Editor().Lines(), QStringList{QString()});
        Run("Paste1");
        Run("Paste1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("ACAC")});

        // A read-only editor ignores every change.
        m_workbench->Emuform.show();
        // If the commands worked here, Delete1 would leave "CAC" and Paste1 would make "ACCAC" of
        // it.
        Editor().SetCaret(1, 1);
        Run("Delete1");
        Run("Paste1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("ACAC")});
    }

    // The edit keys belong to the editor: pressed in the error list they must not change a
    // text whose caret the user cannot see. The menu items still act on the editor.
    void EditKeysActOnlyWhileTheEditorHasTheFocus()
    {
        QTemporaryDir folder;
        m_workbench->AssemblerState.SourceFileName = folder.filePath(QStringLiteral("test.asm"));
        Editor().SetLines({"        FOO R1", "        HALT"});
        Editor().SetCaret(2, 13);
        // Typed as keys, not set with SetLines, so that there is a step which a Ctrl+Z getting
        // through would take back.
        Type(QStringLiteral(" ; x"));
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Left);
        Run("MenuAssemble");
        QListWidget* list = ErrorList();
        QCOMPARE(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(QApplication::focusWidget(), list);
        QApplication::clipboard()->setText(QStringLiteral("PASTED"));
        const QStringList before = Editor().Lines();
        for (const char* keys : {"Del", "Ctrl+X", "Ctrl+V", "Ctrl+Z", "Shift+Del", "Shift+Ins"}) {
            QTest::keySequence(list, QKeySequence(QLatin1String(keys)));
            QVERIFY2(Editor().Lines() == before, keys);
        }
        // Ctrl+X and Shift+Del must not have cut anything either, which would have replaced this
        // text.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("PASTED"));

        Run("Delete1");
        Run("Paste1");
        QCOMPARE(Editor().Lines(), (QStringList{"PASTED       FOO R1", "        HALT ; x"}));
        // One undo for each of the two menu commands; the typed " ; x" is part of the earlier text
        // and stays.
        Run("Undo1");
        Run("Undo1");
        QCOMPARE(Editor().Lines(), before);
    }

    // Each row starts with the caret at line 1, column 2 and presses its keys into the editor.
    void EditorKeysOfTheCourse_data()
    {
        QTest::addColumn<QStringList>("before");
        // A QKeySequence holds at most four key combinations, so a row cannot press more than
        // that.
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QStringList>("after");
        const QStringList plain{"one", "two"};
        const QStringList indented{"\tone", "\ttwo"};
        QTest::newRow("Ctrl+Y deletes the line") << plain << QKeySequence("Ctrl+Y") << QStringList{"two"};
        QTest::newRow("Ctrl+Shift+Y deletes to the end")
            << plain << QKeySequence("Ctrl+Shift+Y") << QStringList{"o", "two"};
        // Gives the same as deleting to the end because the rest of the line, "ne", is a single
        // word.
        QTest::newRow("Ctrl+T deletes a word") << plain << QKeySequence("Ctrl+T") << QStringList{"o", "two"};
        QTest::newRow("Ctrl+Shift+I indents") << plain << QKeySequence("Ctrl+Shift+I") << QStringList{"\tone", "two"};
        QTest::newRow("Ctrl+Shift+U unindents the selected lines")
            << indented << QKeySequence("Shift+Down, Shift+End, Ctrl+Shift+U") << plain;
        QTest::newRow("Tab") << plain << QKeySequence("Tab") << QStringList{"o\tne", "two"};
        // The caret stands behind the tab, yet the tab is removed; without a selection only the
        // caret's line changes.
        QTest::newRow("Shift+Tab") << indented << QKeySequence("Shift+Tab") << QStringList{"one", "\ttwo"};
        // The first x overwrites the n, the second is inserted before the e.
        QTest::newRow("Ins toggles overwrite") << plain << QKeySequence("Ins, X, Ins, X") << QStringList{"oxxe", "two"};
        // Cuts "ne"; Down keeps column 2, so the paste falls between "t" and "wo".
        QTest::newRow("Shift+Del cuts") << plain << QKeySequence("Shift+End, Shift+Del, Down, Ctrl+V")
                                        << QStringList{"o", "tnewo"};
        // After copying, the caret stays at the end of the selection, so Down leads behind "two"
        // and not to column 2.
        QTest::newRow("Ctrl+Ins copies, Shift+Ins pastes")
            << plain << QKeySequence("Shift+End, Ctrl+Ins, Down, Shift+Ins") << QStringList{"one", "twone"};
        QTest::newRow("Alt+Backspace undoes") << plain << QKeySequence("X, Alt+Backspace") << plain;
        QTest::newRow("Alt+Shift+Backspace redoes")
            << plain << QKeySequence("X, Alt+Backspace, Alt+Shift+Backspace") << QStringList{"oxne", "two"};
        QTest::newRow("Ctrl+A selects all") << plain << QKeySequence("Ctrl+A, X") << QStringList{"x"};
        // No menu takes them: they must not pass for typing.
        QTest::newRow("an unused Alt+letter types nothing")
            << plain << QKeySequence("Alt+Q, Alt+Shift+Q, Alt+7") << plain;
    }
    void EditorKeysOfTheCourse()
    {
        QFETCH(QStringList, before);
        QFETCH(QKeySequence, keys);
        QFETCH(QStringList, after);
        Editor().SetLines(before);
        Editor().SetCaret(1, 2);
        QTest::keySequence(Editor().InputWidget(), keys);
        QCOMPARE(Editor().Lines(), after);
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc include below is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(FindPrintEditTest)
#include "FindPrintEditTest.moc"
