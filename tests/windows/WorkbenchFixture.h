// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedDialogs.h"
#include "TestPump.h"
#include "app/ImageList.h"
#include "app/Workbench.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// A fresh workbench per test, its main window shown as at start-up, dialogs scripted.
class WorkbenchFixture {
protected:
    void StartWorkbench()
    {
        UseInstalledTheme();  // as main() does at start-up
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_workbench = std::make_unique<Workbench>(*m_dialogs);
        m_pump.Wrap(*m_workbench->MachineState);
        m_workbench->Form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_workbench->Form1));
    }
    void StopWorkbench()
    {
        m_workbench.reset();
        m_dialogs.reset();
    }

    MainWindow& Window() { return m_workbench->Form1; }
    SourceEditor& Editor() { return *m_workbench->Form1.Editor(); }
    // Looks up by Qt object name; an unknown name gives null, which Run would dereference.
    QAction* Item(const char* name) { return Window().findChild<QAction*>(QLatin1String(name)); }
    QToolButton* Button(const char* name) { return Window().findChild<QToolButton*>(QLatin1String(name)); }
    QListWidget* ErrorList() { return Window().findChild<QListWidget*>(QStringLiteral("ListBox1")); }
    void Run(const char* item) { Item(item)->trigger(); }
    void Type(const QString& text) { QTest::keyClicks(Editor().InputWidget(), text); }
    QStringList ListEntries()
    {
        QStringList entries;
        for (int row = 0; row < ErrorList()->count(); ++row) entries << ErrorList()->item(row)->text();
        return entries;
    }

    // Files as the user's disk holds them, byte for byte.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps an unopenable file distinct from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // WriteOnly truncates existing content, and without the Text flag "\n" stays one byte on
        // every platform.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TestPump m_pump;  // every run of the emulator window goes through it; outlives the workbench
    // Declared before m_workbench so that implicit destruction, in reverse order, also removes the
    // workbench first.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Workbench> m_workbench;
};
