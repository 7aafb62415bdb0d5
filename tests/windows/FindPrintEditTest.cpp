#include "WorkbenchFixture.h"

#include "app/FindDialog.h"
#include "app/SourcePrinter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

// Find with its options, printing onto pages, and the edit commands.
class FindPrintEditTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    FindDialog* Finder() { return Window().findChild<FindDialog*>(QStringLiteral("Finder")); }
    void SetUpFinder(const QString& text, bool down, bool matchCase, bool wholeWords, bool entireScope)
    {
        Finder()->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(text);
        Finder()->findChild<QRadioButton*>(down ? QStringLiteral("Down") : QStringLiteral("Up"))->setChecked(true);
        Finder()->findChild<QCheckBox*>(QStringLiteral("MatchCase"))->setChecked(matchCase);
        Finder()->findChild<QCheckBox*>(QStringLiteral("WholeWords"))->setChecked(wholeWords);
        Finder()->findChild<QCheckBox*>(QStringLiteral("EntireScope"))->setChecked(entireScope);
    }
    void PressFind() { QTest::mouseClick(Finder()->findChild<QPushButton*>(QStringLiteral("FindButton")), Qt::LeftButton); }

    struct Recorded {
        int X, Y;
        QString Text;
        bool operator==(const Recorded&) const = default;
    };
    struct RecordingCanvas : PrintCanvas {
        QList<QList<Recorded>> Pages{{}};
        void TextOut(int x, int y, const QString& text) override { Pages.last().append(Recorded{x, y, text}); }
        void NewPage() override { Pages.append(QList<Recorded>()); }
    };
    static QStringList Numbered(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) lines << QStringLiteral("Zeile %1").arg(i);
        return lines;
    }

private slots:
    void init()
    {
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
        Editor().SetCaret(caretLine, 1);
        Run("Find1");
        QVERIFY(Finder()->isVisible());
        SetUpFinder(text, down, matchCase, wholeWords, entireScope);
        PressFind();
        QVERIFY(m_dialogs->Messages.isEmpty());
        QCOMPARE(Editor().SelectedText().compare(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), 0);
        QVERIFY(Finder()->isHidden());
        const int column = Editor().CaretColumn() - (down ? int(text.size()) : 0);
        QCOMPARE(Editor().CaretLine(), foundLine);
        QCOMPARE(column, foundColumn);
    }

    void NotFoundSaysSoAndKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << "MOVI";
        QTest::newRow("empty") << "";
    }
    void NotFoundSaysSoAndKeepsTheDialog()
    {
        QFETCH(QString, text);
        Run("Find1");
        SetUpFinder(text, true, false, false, false);
        PressFind();
        QCOMPARE(m_dialogs->Messages, QStringList{QStringLiteral("Konnte \"") + text + QStringLiteral("\" nicht finden.")});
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

    void PrintingPutsSixtySixLinesOnAPage()
    {
        RecordingCanvas canvas;
        PrintLines(Numbered(67), canvas);
        QCOMPARE(canvas.Pages.size(), 2);
        const QList<Recorded>& first = canvas.Pages[0];
        QCOMPARE(first.size(), 67);  // 66 lines and the page number
        QCOMPARE(first[0], (Recorded{610, 270, "Zeile 1"}));
        QCOMPARE(first[65], (Recorded{610, 6120, "Zeile 66"}));
        QCOMPARE(first[66], (Recorded{2150, 6500, "- 1 -"}));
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
        QTest::newRow("tab at column 10") << "0123456789\tx" << QStringLiteral("0123456789") + QString(10, ' ') + "x";
        QTest::newRow("leading tab") << "\tx" << QString(10, ' ') + "x";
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
        m_dialogs->Printer = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        Run("Print1");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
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
        QVERIFY(!Item("Undo1")->isEnabled());
        QVERIFY(Item("Redo1")->isEnabled());
        Run("Redo1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("AC")});

        Editor().SetCaret(1, 1);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_End, Qt::ShiftModifier);
        Run("Cut1");
        QCOMPARE(Editor().Lines(), QStringList{QString()});
        Run("Paste1");
        Run("Paste1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("ACAC")});

        // A read-only editor ignores every change.
        m_workbench->Emuform.show();
        Editor().SetCaret(1, 1);
        Run("Delete1");
        Run("Paste1");
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("ACAC")});
    }

    void EditorKeysOfTheCourse_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Ctrl+Y deletes the line") << int(Qt::Key_Y) << int(Qt::ControlModifier) << QStringList{"two"};
        QTest::newRow("Ctrl+Shift+Y deletes to the end") << int(Qt::Key_Y) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                                         << QStringList{"o", "two"};
        QTest::newRow("Ctrl+T deletes a word") << int(Qt::Key_T) << int(Qt::ControlModifier) << QStringList{"o", "two"};
        QTest::newRow("Ctrl+Shift+I indents") << int(Qt::Key_I) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                              << QStringList{"\tone", "two"};
    }
    void EditorKeysOfTheCourse()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, after);
        Editor().SetLines({"one", "two"});
        Editor().SetCaret(1, 2);
        QTest::keyClick(Editor().InputWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Editor().Lines(), after);
    }
};

QTEST_MAIN(FindPrintEditTest)
#include "FindPrintEditTest.moc"
