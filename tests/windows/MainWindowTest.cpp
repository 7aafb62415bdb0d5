// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/ImageList.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

#include <unistd.h>

using namespace q5;

// Start-up, the file commands with their questions, closing, and the editor's locking while
// the emulator window is open.
class MainWindowTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    QTemporaryDir m_folder;

    // The folder belongs to the test object, not to a single test, so a file written by one test
    // is still there for the next. Tests therefore use file names of their own, and the names that
    // must fail to open or save (nowhere.asm, gone/, missing/) must not be created anywhere in
    // this class.
    QString PathOf(const QString& name) const { return m_folder.filePath(name); }

private slots:
    // Qt Test calls this before each test function and, for a function with a _data partner,
    // before each row, so rows do not build on one another's window state.
    void init() { StartWorkbench(); }
    // Runs after a failed test too: a failing QCOMPARE merely returns from the test function, and
    // Qt Test then goes on to cleanup.
    void cleanup() { StopWorkbench(); }

    void StartsWithAnEmptyUnnamedText()
    {
        // The start title says NoName, while the title after the Neu command says Noname. The
        // comparison is case-sensitive, so the two spellings are separate expectations.
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (NoName.asm)"));
        QCOMPARE(Window().geometry().size(), QSize(783, 540));
        // QVERIFY2 prints the item's name on failure; inside a loop the line number alone would
        // not tell which one it was.
        for (const char* disabled : {"Save1", "Undo1", "Redo1", "Emulator1"})
            QVERIFY2(!Item(disabled)->isEnabled(), disabled);
        QVERIFY(!Button("EmulateButton")->isEnabled());
        // The button is enabled although the menu item Save1 is not: with no file yet, the button
        // leads to Save As, which SaveFailureKeepsTheTextModified relies on.
        QVERIFY(Button("SaveButton")->isEnabled());
        QVERIFY(ErrorList()->isHidden());
        QVERIFY(!ErrorList()->isEnabled());
        QVERIFY(Window().findChild<QLabel*>(QStringLiteral("StatusBar1"))->text().isEmpty());
        // An empty text counts as one empty line, not as no lines; later tests expect the same
        // after Neu.
        QCOMPARE(Editor().Lines(), QStringList{QString()});
        QCOMPARE(m_workbench->Options.IsrAddress, Word(256));
        QCOMPARE(m_workbench->Options.ClockInterval, 1000);
        // -1 stands for no line here, as it does for BreakpointLine, because source lines count
        // from 1.
        QCOMPARE(Window().ActiveLine(), -1);
        // The list type is spelled out because a range-for over a bare braced list needs one
        // common element type; here the addresses of the forms are converted to QWidget*.
        for (QWidget* hidden : std::initializer_list<QWidget*>{&m_workbench->Form3, &m_workbench->Emuform,
                                                               &m_workbench->mQ5Form, &m_workbench->InfoForm})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    }

    // The row names are more than labels: the test uses them as the object names by which it finds
    // the actions, so renaming a row changes what is tested.
    void MenuItemsCarryTheirCaptionsShortcutsAndHints_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Neu") << "&Neu" << QKeySequence("Ctrl+N") << "Neue Datei";
        QTest::newRow("Load1") << "&Öffnen" << QKeySequence("Ctrl+O") << "Datei öffnen";
        QTest::newRow("Save1") << "&Speichern" << QKeySequence("Ctrl+S") << "Speichern";
        // An empty QKeySequence is an expectation as well: the row fails if the item has gained a
        // shortcut.
        QTest::newRow("Saveas1") << "Speichern &unter" << QKeySequence() << "Speichern unter";
        QTest::newRow("Cut1") << "&Ausschneiden" << QKeySequence("Ctrl+X") << "Auswahl ausschneiden";
        QTest::newRow("Copy1") << "&Kopieren" << QKeySequence("Ctrl+C") << "Auswahl kopieren";
        QTest::newRow("Paste1") << "&Einfügen" << QKeySequence("Ctrl+V") << "Aus Zwischenablage einfügen";
        QTest::newRow("Delete1") << "&Löschen" << QKeySequence("Del") << "Löschen";
        QTest::newRow("Undo1") << "&Zurücknehmen" << QKeySequence("Ctrl+Z") << "Zurücknehmen";
        QTest::newRow("Redo1") << "Wieder&holen" << QKeySequence("Ctrl+Shift+Z") << "Wiederholen";
        QTest::newRow("Find1") << "&Suchen" << QKeySequence("Ctrl+F") << "Suchen";
        QTest::newRow("FindNext") << "&Weitersuchen" << QKeySequence("F3") << "Weitersuchen";
        QTest::newRow("MenuAssemble") << "&Assemblieren" << QKeySequence() << "Datei assemblieren";
        QTest::newRow("Emulator1") << "&Emulator starten" << QKeySequence() << "Emulator starten";
        QTest::newRow("MenuHelp") << "&Anleitung" << QKeySequence() << "Anleitung";
    }
    void MenuItemsCarryTheirCaptionsShortcutsAndHints()
    {
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(QString, hint);
        QAction* item = Item(QTest::currentDataTag());
        // Must come before the comparisons: a row name that matches no action should fail here
        // instead of crashing on the null pointer below.
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(item->toolTip(), hint);
        QVERIFY(!item->icon().isNull());
    }

    void ToolBarHoldsTheButtonsInOrder()
    {
        QStringList names;
        // Separators become "|" so that one string comparison covers both order and grouping. An
        // action knows no button by itself; widgetForAction gives the one its toolbar made for it,
        // and null for an action of another bar, so the unnamed lookup must find the same toolbar
        // as the named one.
        for (QAction* action : Window().findChild<QToolBar*>(QStringLiteral("ToolBar1"))->actions())
            names << (action->isSeparator() ? QStringLiteral("|")
                                            : Window().findChild<QToolBar*>()->widgetForAction(action)->objectName());
        QCOMPARE(
            names.join(QLatin1Char(' ')),
            QStringLiteral(
                "NeuButton OpenButton SaveButton | CutButton CopyButton PasteButton | AssembleButton EmulateButton"));
        QCOMPARE(Button("SaveButton")->toolTip(), QStringLiteral("Datei speichern"));
        // Goes through the image numbers from 0 to ImageCount - 1, so a number without a drawable
        // picture at ImageSize is noticed even if no button uses it.
        for (int i = 0; i < ImageCount; ++i) QVERIFY(!ImageIcon(Image(i)).pixmap(ImageSize).isNull());
    }

    // New and Open after "Änderungen speichern?": No drops the text, Yes saves it first,
    // and a save that does not happen stops the command with the text still there.
    void NewAsksToSaveAChangedText_data()
    {
        // Answers travel through the table as plain int and are cast back to Answer in the test.
        QTest::addColumn<QList<int>>("answers");  // Answer values
        QTest::addColumn<QString>("saveAs");      // file chosen in Save As, empty: cancel
        QTest::addColumn<bool>("cleared");
        QTest::newRow("No discards") << QList<int>{int(Answer::No)} << QString() << true;
        QTest::newRow("Yes saves first") << QList<int>{int(Answer::Yes)} << "kept.asm" << true;
        QTest::newRow("Yes, Save As cancelled") << QList<int>{int(Answer::Yes)} << "" << false;
        // The folder missing/dir does not exist, so the write itself fails, unlike the row above,
        // where no file is chosen at all.
        QTest::newRow("Yes, save fails") << QList<int>{int(Answer::Yes)} << "missing/dir/kept.asm" << false;
        QTest::newRow("Escape or close cancels") << QList<int>{int(Answer::Cancel)} << QString() << false;
    }
    void NewAsksToSaveAChangedText()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, saveAs);
        QFETCH(bool, cleared);
        Type(QStringLiteral("HALT"));
        for (int answer : answers) m_dialogs->Answers.push_back(Answer(answer));
        // File names are queued only for Yes, the one answer that leads to a save. The emptiness
        // test comes first because front() on an empty list is not allowed.
        if (!answers.isEmpty() && Answer(answers.front()) == Answer::Yes) {
            m_dialogs->FileNames.push_back(saveAs.isEmpty() ? QString() : PathOf(saveAs));
            m_dialogs->FileNames.push_back(QString());  // a failed write shows the dialog again
        }
        Run("Neu");
        QCOMPARE(m_dialogs->Questions, QStringList{QStringLiteral("Änderungen speichern?")});
        QCOMPARE(Editor().Lines(), cleared ? QStringList{QString()} : QStringList{QStringLiteral("HALT")});
        // A cleared window goes by Noname.asm even in the row that has just saved kept.asm: Neu
        // drops the file's name along with its text. A cancelled Neu leaves the start title as it
        // was.
        QCOMPARE(Window().windowTitle(),
                 cleared ? QStringLiteral("R5-ADO (Noname.asm)") : QStringLiteral("R5-ADO (NoName.asm)"));
        QCOMPARE(Editor().Modified(), !cleared);
        // Holds in both outcomes: either the text was never saved under a name, or Neu has already
        // let go of the file it was saved to.
        QVERIFY(!Item("Save1")->isEnabled());
        // Once cleared, the old text must not come back through Undo. If the text stayed, either
        // state of the item passes.
        QVERIFY(!Item("Undo1")->isEnabled() || !cleared);
        if (QTest::currentDataTag() == QByteArray("Yes saves first"))
            QCOMPARE(Contents(PathOf(saveAs)), QByteArray("HALT\n"));
        QCOMPARE(m_dialogs->Unexpected, 0);
    }

    void EscapeOnTheSaveQuestionCancelsOpen()
    {
        Type(QStringLiteral("HALT"));
        m_dialogs->Answers = {Answer::Cancel};
        Run("Load1");
        QCOMPARE(m_dialogs->Questions, QStringList{QStringLiteral("Änderungen speichern?")});
        // No file dialog was recorded, which shows that the question comes before the dialog and
        // that Cancel ends the command there.
        QVERIFY(m_dialogs->FileDialogs.isEmpty());
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT")});
        QVERIFY(Editor().Modified());
    }

    // New and Open start the change bar afresh; the gutter ends in its grey separator line.
    void ChangeBarStartsEmptyAfterNewAndOpen()
    {
        const QString path = PathOf(QStringLiteral("bar.asm"));
        Write(path, "A\nB\n");
        Type(QStringLiteral("HALT"));
        QCOMPARE(Editor().ChangeOf(1), LineChange::Modified);
        // One No is for the Neu below and one for the first Load1, since text is typed before
        // both.
        m_dialogs->Answers = {Answer::No, Answer::No};
        Run("Neu");
        QCOMPARE(Editor().ChangeOf(1), LineChange::None);
        Type(QStringLiteral("HALT"));
        m_dialogs->FileNames = {path};
        Run("Load1");
        QCOMPARE(Editor().Lines(), (QStringList{"A", "B"}));
        for (int line = 1; line <= 2; ++line) QCOMPARE(Editor().ChangeOf(line), LineChange::None);
        Type(QStringLiteral("X"));
        Run("Save1");
        QCOMPARE(Editor().ChangeOf(1), LineChange::Saved);
        // Nothing is queued for a question here: the text was just saved, so Neu has nothing to
        // ask.
        Run("Neu");
        QCOMPARE(Editor().ChangeOf(1), LineChange::None);
        Type(QStringLiteral("Y"));
        m_dialogs->Answers = {Answer::Yes};
        // The first name takes the unnamed text with the Y, as the Yes demands; the second is the
        // file to open. Swapped, the Y would be saved over bar.asm.
        m_dialogs->FileNames = {PathOf(QStringLiteral("y.asm")), path};
        Run("Load1");
        // XA instead of A shows that the earlier Save1 reached the disk.
        QCOMPARE(Editor().Lines(), (QStringList{"XA", "B"}));
        for (int line = 1; line <= 2; ++line) QCOMPARE(Editor().ChangeOf(line), LineChange::None);

        auto* scintilla = static_cast<QsciScintilla*>(Editor().InputWidget());
        int gutter = 0;
        // The margins lie side by side from x = 0, so the sum of their widths is the x of the
        // first text pixel. With widths of 30 and 6, for example, the sum is 36 and the gutter's
        // last column is 35, hence gutter - 1 below.
        for (int margin = 0; margin < scintilla->margins(); ++margin) gutter += scintilla->marginWidth(margin);
        // The picture's pixels match the widget's coordinates only at a device pixel ratio of 1;
        // on a scaled display the columns read below would lie elsewhere.
        const QImage picture = scintilla->viewport()->grab().toImage();
        // A height within the first line, whose change mark was just found to be None, so the
        // column beside the separator shows the plain background.
        const int y = 5;
        QCOMPARE(picture.pixelColor(gutter - 2, y), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(gutter - 1, y), QColor(128, 128, 128));
    }

    // After Save As into another folder, Open looks there first.
    void OpenStartsInTheFolderOfTheLastFile()
    {
        // mkdir returns false for a folder that already exists, so this test can go through only
        // once per temporary folder.
        QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("new")));
        const QString saved = PathOf(QStringLiteral("new/saved.asm"));
        Type(QStringLiteral("HALT"));
        // The empty name cancels the Load1 that follows. Cancelling is enough, because the
        // dialog's starting folder has been recorded by then.
        m_dialogs->FileNames = {saved, QString()};
        Run("Saveas1");
        Run("Load1");
        QCOMPARE(m_dialogs->Folders.last(), PathOf(QStringLiteral("new")));

        const QString opened = PathOf(QStringLiteral("opened.asm"));
        Write(opened, "HALT\n");
        m_dialogs->FileNames = {opened, QString()};
        Run("Load1");
        // Cancelled as well, and asked only for its folder: opening a file moves the starting
        // folder for Save As just as saving moves it for Open.
        Run("Saveas1");
        QCOMPARE(m_dialogs->Folders.last(), m_folder.path());
    }

    void OpenLoadsTheFileLineByLine()
    {
        const QString path = PathOf(QStringLiteral("prog.zsm"));
        // CR LF and LF are mixed on purpose, and the last line ends in a break. Three lines are
        // expected, so neither a stray CR nor an empty fourth line may appear.
        Write(path, "START:\tMOVI R1, 5\r\n; Grüße\r\nHALT\n");
        m_dialogs->FileNames.push_back(path);
        Run("Load1");
        QCOMPARE(Editor().Lines(), (QStringList{"START:\tMOVI R1, 5", "; Grüße", "HALT"}));
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (") + path + QLatin1Char(')'));
        QVERIFY(Item("Save1")->isEnabled());
        // Loading must not count as an edit, or Undo would take the opened text away again.
        QVERIFY(!Item("Undo1")->isEnabled());
        QVERIFY(!Editor().Modified());
        QCOMPARE(Editor().ChangeOf(1), LineChange::None);
        QVERIFY(m_dialogs->Questions.isEmpty());

        // Save writes back UTF-8 with one line feed per line, and the change bar turns green.
        Editor().SetCaret(3, 5);
        Type(QStringLiteral(" ; Ende"));
        QCOMPARE(Editor().ChangeOf(3), LineChange::Modified);
        QCOMPARE(Editor().ChangeOf(2), LineChange::None);
        QVERIFY(Item("Undo1")->isEnabled());
        Run("Save1");
        QVERIFY(!Editor().Modified());
        QCOMPARE(Editor().ChangeOf(3), LineChange::Saved);
        QCOMPARE(Contents(path), QByteArray("START:\tMOVI R1, 5\n; Grüße\nHALT ; Ende\n"));
    }

    void OpenFailuresKeepTheText()
    {
        Type(QStringLiteral("HALT"));
        // Two answers for two commands: the cancelled dialog leaves the text modified, so the
        // second Load1 asks again.
        m_dialogs->Answers = {Answer::No, Answer::No};
        m_dialogs->FileNames = {QString(), PathOf(QStringLiteral("nowhere.asm"))};
        Run("Load1");  // dialog cancelled
        Run("Load1");  // file missing
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT")});
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (NoName.asm)"));
        // One message for two failures: cancelling the dialog is silent, and only the missing file
        // is reported.
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY(m_dialogs->Messages.first().startsWith(PathOf(QStringLiteral("nowhere.asm"))));
        QCOMPARE(m_dialogs->Unexpected, 0);
    }

    // A line beyond the editor's reach would freeze the window: the file is refused whole.
    void OpenRefusesALineTooLongForTheEditor_data()
    {
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void OpenRefusesALineTooLongForTheEditor()
    {
        QFETCH(QByteArray, lineBreak);
        const QString path = PathOf(QStringLiteral("long.asm"));
        Write(path, "HALT" + lineBreak + lineBreak + QByteArray(SourceEditor::LongestLine + 1, 'x') + lineBreak);
        Type(QStringLiteral("HALT"));
        m_dialogs->Answers = {Answer::No};
        m_dialogs->FileNames = {path};
        Run("Load1");
        QCOMPARE(m_dialogs->Messages,
                 QStringList{path +
                             QStringLiteral(": Zeile 3 ist 100.001 Zeichen lang; der Editor zeigt Zeilen bis "
                                            "100.000 Zeichen. Die Datei wurde nicht geöffnet.")});
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT")});
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (NoName.asm)"));
        // Still disabled, so the refused file's name was not taken over; otherwise Save would
        // write HALT over that file.
        QVERIFY(!Item("Save1")->isEnabled());
    }

    // The limit counts characters, not the bytes UTF-8 needs for them.
    void OpenTakesTheLongestLineTheEditorShows()
    {
        const QString path = PathOf(QStringLiteral("longest.asm"));
        // Each ä takes two bytes in UTF-8, so this line of 100,000 characters is 200,000 bytes in
        // the file. A limit that counted bytes would refuse it.
        const QString longest(SourceEditor::LongestLine, QChar(u'ä'));
        Write(path, "HALT\n" + longest.toUtf8() + '\n');
        m_dialogs->FileNames = {path};
        Run("Load1");
        QVERIFY(m_dialogs->Messages.isEmpty());
        QCOMPARE(Editor().Lines(), (QStringList{QStringLiteral("HALT"), longest}));
    }

    // Whatever the editor holds, Save writes and Open takes again: a paste or a key that
    // would make a line longer than Open accepts is refused at once, and lines joined past
    // the limit are not saved.
    void NoLineGrowsBeyondWhatOpenTakes_data()
    {
        QTest::addColumn<int>("lineLength");     // of the line the caret ends
        // The column also picks the way of typing: the test body looks for the empty text and the
        // lone tab first and pastes anything else.
        QTest::addColumn<QString>("clipboard");  // empty: the key Z; a tab: the key Tab
        QTest::addColumn<bool>("refused");
        const int longest = int(SourceEditor::LongestLine);
        QTest::newRow("a 5,000,000-character paste") << 0 << QString(5'000'000, u'x') << true;
        // 10 characters are already in the line and 99,990 are pasted, which makes exactly
        // 100,000, the longest length still accepted.
        QTest::newRow("a paste up to the limit") << 10 << QString(longest - 10, u'\u00e4') << false;
        QTest::newRow("one key past the limit") << longest << QString() << true;
        QTest::newRow("a tab past the limit") << longest << QStringLiteral("\t") << true;
        // Only the first pasted line joins the 10 characters before the caret: 10 + 99,991 =
        // 100,001, one too many. The HALT after it would fit, but the paste is refused as a whole.
        QTest::newRow("a paste of lines, the first too long")
            << 10 << QString(longest - 9, u'x') + QStringLiteral("\nHALT") << true;
        QTest::newRow("a paste of lines, each short enough")
            << 10 << QStringLiteral("HALT\n") + QString(longest - 10, u'x') + QStringLiteral("\nHALT") << false;
    }
    void NoLineGrowsBeyondWhatOpenTakes()
    {
        QFETCH(int, lineLength);
        QFETCH(QString, clipboard);
        QFETCH(bool, refused);
        const QString path = PathOf(QStringLiteral("grown.asm"));
        Write(path, "HALT\n" + QByteArray(lineLength, 'y') + '\n');
        m_dialogs->FileNames = {path};
        Run("Load1");
        const QStringList before = Editor().Lines();
        // Columns count from 1, so lineLength + 1 is the place after the last character; for an
        // empty line that is column 1.
        Editor().SetCaret(2, lineLength + 1);
        if (clipboard.isEmpty()) {
            QTest::keyClick(Editor().InputWidget(), Qt::Key_Z);
        } else if (clipboard == QStringLiteral("\t")) {
            QTest::keyClick(Editor().InputWidget(), Qt::Key_Tab);
        } else {
            QGuiApplication::clipboard()->setText(clipboard);
            QTest::keyClick(Editor().InputWidget(), Qt::Key_V, Qt::ControlModifier);
        }
        // QTRY_COMPARE keeps the event loop running until the count fits, so a message shown only
        // after the key event has returned is still seen. When 0 is expected it passes at once.
        QTRY_COMPARE(m_dialogs->Messages.size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY2(m_dialogs->Messages.first().startsWith(QStringLiteral("Der Text wurde nicht eingefügt: Zeile 2")),
                     qPrintable(m_dialogs->Messages.first()));
            QCOMPARE(Editor().Lines(), before);
            // The refusal must leave no trace: a text that equals the file again but counts as
            // modified would bring up a needless question on closing.
            QVERIFY(!Editor().Modified());
            return;
        }
        const QStringList grown = Editor().Lines();
        // Saving first also keeps Load1 from asking about changes, so no answer has to be queued.
        Run("Save1");
        m_dialogs->FileNames = {path};
        Run("Load1");
        // Comparing the list itself, not its size, prints the text of an unexpected message when
        // this fails.
        QCOMPARE(m_dialogs->Messages, QStringList());
        QCOMPARE(Editor().Lines(), grown);
    }

    void LinesJoinedPastTheLimitAreNotSaved()
    {
        const QString path = PathOf(QStringLiteral("joined.asm"));
        // Half the limit plus one is 50,001: each line can be opened, but the two joined make
        // 100,002, the number the message must name.
        const QByteArray half(SourceEditor::LongestLine / 2 + 1, 'x');
        Write(path, half + '\n' + half + '\n');
        m_dialogs->FileNames = {path};
        Run("Load1");
        Editor().SetCaret(1, int(half.size()) + 1);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Delete);
        QCOMPARE(Editor().LineCount(), 1);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY2(m_dialogs->Messages.first().contains(QStringLiteral("Zeile 1 ist 100.002 Zeichen lang")),
                 qPrintable(m_dialogs->Messages.first()));
        QVERIFY(m_dialogs->Messages.first().endsWith(QStringLiteral("die Datei auf der Platte ist unverändert")));
        // The old contents must be complete, so the length has to be checked before the file is
        // opened for writing and emptied.
        QCOMPARE(Contents(path), half + '\n' + half + '\n');
        QVERIFY(Editor().Modified());
    }

    void SaveAsOntoAnExistingFileAsksBeforeOverwriting()
    {
        const QString path = PathOf(QStringLiteral("old.asm"));
        Write(path, "old\n");
        Type(QStringLiteral("new"));
        // The same path twice: the first is declined at the overwrite question, which brings the
        // dialog back, and the second is confirmed.
        m_dialogs->FileNames = {path, path};
        m_dialogs->Answers = {Answer::No, Answer::Yes};
        Run("Saveas1");
        QCOMPARE(m_dialogs->Questions, (QStringList{"Datei überschreiben?", "Datei überschreiben?"}));
        // The recorded entries are the names the dialog proposed: first the default, then the path
        // just declined, so the user need not type it again.
        QCOMPARE(m_dialogs->FileDialogs, (QStringList{"NoName.asm", path}));
        QCOMPARE(Contents(path), QByteArray("new\n"));
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (") + path + QLatin1Char(')'));
        QVERIFY(Item("Save1")->isEnabled());
        QVERIFY(!Editor().Modified());
    }

    void SaveFailureKeepsTheTextModified()
    {
        const QString path = PathOf(QStringLiteral("gone/prog.asm"));
        m_dialogs->FileNames = {path, QString()};
        Type(QStringLiteral("HALT"));
        Button("SaveButton")->click();  // no file yet: Save As
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY(m_dialogs->Messages.first().startsWith(path));
        QCOMPARE(m_dialogs->FileDialogs.size(), 2);  // shown again after the failure
        QVERIFY(Editor().Modified());
        // The title changes only after a successful write; the failed path must not become the
        // document's name.
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (NoName.asm)"));
    }

    void SaveErrorNamesThePathOnce()
    {
        // Root is not held back by permission bits, so the write would succeed and there would be
        // no error to look at.
        if (geteuid() == 0) QSKIP("root may write into a read-only file");
        const QString path = PathOf(QStringLiteral("locked.asm"));
        Write(path, "old\n");
        // Only the write permission goes; the file stays readable because Contents reads it at the
        // end.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        m_dialogs->FileNames = {path};
        // Yes to the overwrite question, which comes because the file exists. The failure tested
        // here happens after that consent.
        m_dialogs->Answers = {Answer::Yes};
        Type(QStringLiteral("HALT"));
        Run("Saveas1");
        QCOMPARE(m_dialogs->Messages.size(), 1);
        // Guards against a path that appears twice, as when both the error text and the message
        // around it name the file.
        QCOMPARE(m_dialogs->Messages.first().count(path), 1);
        QCOMPARE(Contents(path), QByteArray("old\n"));
    }

    // Closing: the window goes only when the text is safe or the user gave it up.
    void ExitClosesOnlyWhenTheTextIsSafe_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("closes");
        // -1 means that no question is expected, so no answer is queued for it.
        QTest::newRow("unchanged") << false << -1 << QString() << true;
        QTest::newRow("No") << true << int(Answer::No) << QString() << true;
        QTest::newRow("Cancel") << true << int(Answer::Cancel) << QString() << false;
        QTest::newRow("Yes, saved") << true << int(Answer::Yes) << "closing.asm" << true;
        QTest::newRow("Yes, Save As cancelled") << true << int(Answer::Yes) << "" << false;
    }
    void ExitClosesOnlyWhenTheTextIsSafe()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        if (modified) Type(QStringLiteral("HALT"));
        if (answer >= 0) m_dialogs->Answers.push_back(Answer(answer));
        if (Answer(answer) == Answer::Yes)
            m_dialogs->FileNames.push_back(saveAs.isEmpty() ? QString() : PathOf(saveAs));
        // The spy has to be connected before the command runs, since it counts only the signals
        // sent after it was made.
        QSignalSpy ends(&Window(), &MainWindow::ProgramEnds);
        Run("Exit1");
        QCOMPARE(ends.count(), closes ? 1 : 0);
        QCOMPARE(Window().isVisible(), !closes);
        QCOMPARE(m_dialogs->Questions.size(), modified ? 1 : 0);
        if (!saveAs.isEmpty()) QCOMPARE(Contents(PathOf(saveAs)), QByteArray("HALT\n"));
        if (!closes) QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT")});
    }

    void ClosingDuringAnEmulatorRunStopsTheRunFirst()
    {
        // Just enough of an EmulatorRun to see whether Stop was called: it reports itself as
        // running until then.
        struct RecordingRun : EmulatorRun {
            bool IsRunning = true;
            bool Running() const override { return IsRunning; }
            void Stop() override { IsRunning = false; }
        } run;
        Window().SetEmulatorRun(&run);
        bool stoppedBeforeEnd = false;
        // The flag is read at the moment the signal arrives, so this tests the order. A look at
        // IsRunning after close() could not tell whether the run was stopped before or after the
        // end was announced.
        connect(&Window(), &MainWindow::ProgramEnds, this, [&] { stoppedBeforeEnd = !run.IsRunning; });
        Window().close();
        QVERIFY(stoppedBeforeEnd);
        // run lives on this function's stack, while the window stays until cleanup, so the window
        // must let go of the pointer before the function returns.
        Window().SetEmulatorRun(nullptr);
    }

    // While the emulator window is open, clicks choose the breakpoint line and the file
    // commands are locked; the colours of the emulator show only then.
    void OpenEmulatorWindowLocksTheEditorAndTakesBreakpointClicks()
    {
        Editor().SetLines({"A", "B", "C", "D", "E", "F", "G", "H"});
        auto clickLine = [&](int line) {
            auto* scintilla = static_cast<QsciScintilla*>(Editor().InputWidget());
            // Scintilla counts lines from 0, hence line - 1. The start of the line is turned into
            // a pixel height, and the 3 pixels added below move the click off the line's upper
            // edge. SCI_POINTYFROMPOSITION takes the position as its second argument; the first is
            // unused.
            const long position = scintilla->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
            const int y = int(scintilla->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position));
            QTest::mouseClick(scintilla->viewport(), Qt::LeftButton, {}, QPoint(80, y + 3));
        };
        clickLine(5);
        QCOMPARE(Window().BreakpointLine(), -1);  // writable: a click only places the caret

        m_workbench->Emuform.show();
        QVERIFY(Editor().ReadOnly());
        for (const char* locked : {"Neu", "Load1", "Emulator1"}) QVERIFY2(!Item(locked)->isEnabled(), locked);
        const QColor breakpoint(166, 202, 240);
        clickLine(5);
        QCOMPARE(Window().BreakpointLine(), 5);
        QCOMPARE(Editor().LineBackground(5), std::optional<QColor>(breakpoint));
        // The same line again: a second click takes the breakpoint away, along with its colour.
        clickLine(5);
        QCOMPARE(Window().BreakpointLine(), -1);
        QCOMPARE(Editor().LineBackground(5), std::nullopt);
        clickLine(7);
        QCOMPARE(Window().BreakpointLine(), 7);

        Window().SetActiveLine(3);
        QCOMPARE(Editor().CaretLine(), 3);
        QCOMPARE(Editor().LineBackground(3), std::optional<QColor>(QColor(192, 220, 192)));
        Window().SetActiveLine(7);  // the breakpoint's colour wins
        QCOMPARE(Editor().LineBackground(7), std::optional<QColor>(breakpoint));
        Window().SetActiveLine(65535);  // no source line: nothing marked, the caret stays
        QCOMPARE(Editor().CaretLine(), 7);
        QCOMPARE(Editor().LineBackground(3), std::nullopt);

        m_workbench->Emuform.close();
        QVERIFY(!Editor().ReadOnly());
        for (const char* unlocked : {"Neu", "Load1"}) QVERIFY2(Item(unlocked)->isEnabled(), unlocked);
        QVERIFY(!Item("Emulator1")->isEnabled());  // nothing was assembled
        QCOMPARE(Editor().LineBackground(7), std::nullopt);
    }
};

// Supplies main with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class defined in a .cpp file has its generated code compiled in that
// same file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
