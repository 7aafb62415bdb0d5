// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"

#include "app/BreakpointListDialog.h"

#include <QMenu>
#include <Qsci/qsciscintilla.h>

using namespace q5;

// Further breakpoints beside the clicked line: Ctrl+click, the gutter's menu, the list
// dialog, and how long they are kept.
class BreakpointsWindowTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    // R1 counts up from 5; line 4 halts.
    const QStringList Counting = {"MOVI R1, 5", "ADDI R1, 1", "ADDI R1, 1", "HALT"};
    const QColor BreakpointLineColor{166, 202, 240};

    QsciScintilla* Scintilla() { return static_cast<QsciScintilla*>(Editor().InputWidget()); }
    int LineY(int line)
    {
        const long position = Scintilla()->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
        return int(Scintilla()->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position)) + 3;
    }
    void ClickLine(int line, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(Scintilla()->viewport(), Qt::LeftButton, modifiers, QPoint(80, LineY(line)));
    }
    // A right click into the marks column opens the gutter's menu; nullptr when none opened.
    // Clicked through the window, as only the window turns a right click into a menu request.
    QMenu* OpenGutterMenu(int line)
    {
        QWidget* viewport = Scintilla()->viewport();
        const QPoint point = viewport->mapTo(viewport->window(), QPoint(6, LineY(line)));
        QTest::mouseClick(viewport->window()->windowHandle(), Qt::RightButton, {}, point);
        return Editor().findChild<QMenu*>(QStringLiteral("GutterMenu"));
    }
    void Choose(QMenu* menu, const char* action)
    {
        QAction* item = menu->findChild<QAction*>(QLatin1String(action));
        QVERIFY2(item, action);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();  // the menu closes and deletes itself
    }
    BreakpointListDialog* ListDialog() { return Window().findChild<BreakpointListDialog*>(); }
    QStringList ListEntries(BreakpointListDialog* dialog)
    {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("BreakpointLines"));
        QStringList entries;
        for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
        return entries;
    }
    void ClickIn(QWidget* parent, const char* button)
    {
        QTest::mouseClick(parent->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    std::vector<std::int32_t> MachineLines() { return Machine().ExtraBreakpoints.Lines(); }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void CtrlClickSetsAFurtherBreakpointWhereGoStops()
    {
        OpenEmulatorOn(Counting);
        ClickLine(3, Qt::ControlModifier);
        QCOMPARE(Window().ExtraBreakpointLines(), std::vector<int>{3});
        QCOMPARE(Window().BreakpointLine(), -1);             // the clicked line is another matter
        QCOMPARE(Editor().LineBackground(3), std::nullopt);  // a red dot, no colour
        Click("goBut");
        QCOMPARE(Machine().PC, Word{4});  // before the word of line 3
        QCOMPARE(Machine().R[1], Word{6});
        QCOMPARE(Machine().LastStop, StopCause::Breakpoint);
        QCOMPARE(Window().ActiveLine(), 3);  // marked, so the user sees where it stopped
        ClickLine(3, Qt::ControlModifier);   // off again: Go runs on to the HALT
        QCOMPARE(MachineLines(), std::vector<std::int32_t>{});
        Click("goBut");
        QCOMPARE(Machine().PC, Word{6});
        QCOMPARE(Machine().LastStop, StopCause::Halt);
    }

    void PlainClickStillChoosesTheOneLineBesideFurtherOnes()
    {
        OpenEmulatorOn(Counting);
        ClickLine(3, Qt::ControlModifier);
        ClickLine(2);
        QCOMPARE(Window().BreakpointLine(), 2);
        QCOMPARE(Window().ExtraBreakpointLines(), std::vector<int>{3});
        QCOMPARE(Editor().LineBackground(2), std::optional<QColor>(BreakpointLineColor));
        Click("goBut");
        QCOMPARE(Machine().PC, Word{2});  // the first of the two the PC reaches
        QCOMPARE(Editor().LineBackground(2), std::optional<QColor>(BreakpointLineColor));
        Click("goBut");
        QCOMPARE(Machine().PC, Word{4});
        ClickLine(2);  // the clicked line goes; the further one stays
        QCOMPARE(Window().BreakpointLine(), -1);
        QCOMPARE(MachineLines(), std::vector<std::int32_t>{3});
    }

    void GutterMenuSetsAndRemovesABreakpoint()
    {
        QCOMPARE(OpenGutterMenu(1), nullptr);  // with the text writable, the gutter has no menu
        OpenEmulatorOn(Counting);
        QMenu* menu = OpenGutterMenu(2);
        QVERIFY(menu);
        Choose(menu, "SetBreakpoint");
        QCOMPARE(Window().BreakpointLine(), -1);  // the right click chose no line of its own
        QCOMPARE(Window().ExtraBreakpointLines(), std::vector<int>{2});
        QCOMPARE(MachineLines(), std::vector<std::int32_t>{2});
        Click("goBut");
        QCOMPARE(Machine().PC, Word{2});
        menu = OpenGutterMenu(2);
        QVERIFY(menu);
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("SetBreakpoint")));
        Choose(menu, "RemoveBreakpoint");
        QCOMPARE(MachineLines(), std::vector<std::int32_t>{});
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Halt);
    }

    void ListDialogShowsTheLinesAndRemovesOneOrAll()
    {
        OpenEmulatorOn({"MOVI R1, 5", "ADDI R1, 1", "; nothing", "  ADDI R1, 2", "HALT"});
        ClickLine(4, Qt::ControlModifier);
        ClickLine(2, Qt::ControlModifier);
        ClickLine(5, Qt::ControlModifier);
        Choose(OpenGutterMenu(1), "AllBreakpoints");
        BreakpointListDialog* dialog = ListDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(ListEntries(dialog),
                 (QStringList{QStringLiteral("Zeile 2:  ADDI R1, 1"), QStringLiteral("Zeile 4:  ADDI R1, 2"),
                              QStringLiteral("Zeile 5:  HALT")}));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("BreakpointLines"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        ClickIn(dialog, "RemoveBreakpoint");
        QCOMPARE(MachineLines(), (std::vector<std::int32_t>{2, 5}));
        QCOMPARE(ListEntries(dialog).size(), 2);
        ClickLine(3, Qt::ControlModifier);  // the list follows every change
        QCOMPARE(ListEntries(dialog).at(1), QStringLiteral("Zeile 3:  ; nothing"));
        ClickIn(dialog, "RemoveAllBreakpoints");
        QCOMPARE(ListEntries(dialog), QStringList{});
        QCOMPARE(Window().ExtraBreakpointLines(), std::vector<int>{});
        QCOMPARE(MachineLines(), std::vector<std::int32_t>{});
        Emu().close();
        QVERIFY(!dialog->isVisible());
    }

    // Kept from one opening of the emulator to the next, moving with their lines while the
    // text is edited in between; New clears them.
    void KeptAcrossOpeningsAndMovedByEditsButNotByNew()
    {
        OpenEmulatorOn(Counting);
        ClickLine(3, Qt::ControlModifier);
        ClickLine(2);
        Emu().close();
        Editor().SetCaret(1, 1);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        QCOMPARE(Window().ExtraBreakpointLines(), std::vector<int>{4});
        Run("MenuAssemble");
        Run("Emulator1");
        QVERIFY(QTest::qWaitForWindowExposed(&Emu()));
        QCOMPARE(Window().BreakpointLine(), -1);
        QCOMPARE(MachineLines(), std::vector<std::int32_t>{4});
        Click("goBut");
        QCOMPARE(Machine().PC, Word{4});  // before the second ADDI, now on line 4
        Emu().close();
        m_dialogs->Answers.push_back(Answer::No);  // do not save the changed text
        Run("Neu");
        QCOMPARE(Window().ExtraBreakpointLines(), std::vector<int>{});
        QCOMPARE(m_dialogs->Unexpected, 0);
    }
};

QTEST_MAIN(BreakpointsWindowTest)
#include "BreakpointsWindowTest.moc"
