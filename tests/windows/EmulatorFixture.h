// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorkbenchFixture.h"
#include "emulator-window/EmulatorWindow.h"
#include "emulator-window/WordGrid.h"
#include "emulator/Machine.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

// A workbench whose emulator window is open on a program assembled from the editor.
class EmulatorFixture : public WorkbenchFixture {
protected:
    void OpenEmulatorOn(const QStringList& source)
    {
        Editor().SetLines(source);
        Run("MenuAssemble");
        QVERIFY2(Item("Emulator1")->isEnabled(), "the program did not assemble");
        Run("Emulator1");
        QVERIFY(QTest::qWaitForWindowExposed(&Emu()));
    }

    EmulatorWindow& Emu() { return m_workbench->Emuform; }
    q5::Machine& Machine() { return *m_workbench->MachineState; }
    q5::OptionSet& Options() { return m_workbench->Options; }
    template <typename T = QWidget> T* Control(const char* name)
    {
        T* control = Emu().findChild<T*>(QLatin1String(name));
        if (!control) qFatal("no control %s", name);
        return control;
    }
    void Click(const char* name) { QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton); }
    WordGrid* Grid(const char* name) { return Control<WordGrid>(name); }
    QString Cell(const char* grid, int row, int column) { return Grid(grid)->Cells().Text(row, column); }

    // Types into a grid cell as a user does: select it, type, Enter. The editor commits at
    // the next turn of the event loop.
    void TypeIntoCell(const char* gridName, int row, int column, const QString& text)
    {
        WordGrid* grid = Grid(gridName);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        for (const QChar c : text) QTest::keyClick(FocusOr(grid), c.toLatin1());
        QTest::keyClick(FocusOr(grid), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QWidget* FocusOr(QWidget* fallback)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : fallback;
    }
    // A click into the read-only editor's line sets or clears the breakpoint line.
    void ClickLine(int line)
    {
        auto* scintilla = static_cast<QsciScintilla*>(Editor().InputWidget());
        const long position = scintilla->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
        const int y = int(scintilla->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position));
        QTest::mouseClick(scintilla->viewport(), Qt::LeftButton, {}, QPoint(80, y + 3));
    }
    // What the user sees once the event loop has shown the latest changes.
    void Settle() { QCoreApplication::processEvents(); }
};
