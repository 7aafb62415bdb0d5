// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatorFixture.h"

#include "dialogs/OptionsDialog.h"
#include "emulator-window/HintList.h"

#include <QScrollBar>
#include <QTableWidget>
#include <QTextBrowser>

using namespace q5;

// The checks' hints in the emulator window: found while the program runs, listed in
// "Hinweise" apart from the emulator's messages, a click on one marks its line, its link
// opens the manual; the options dialog's switches turn them off; travelling back and forth
// neither repeats nor loses one.
class HintListTest : public QObject, public EmulatorFixture {
    Q_OBJECT

    // R2 is read in line 2 before anything was written to it.
    const QStringList UnwrittenRegister = {"MOVI R1, 10", "ADDU R1, R2", "MOVI R3, 1", "HALT"};

    HintList* Hints()
    {
        auto* hints = Emu().findChild<HintList*>();
        if (!hints) qFatal("no hint list");
        return hints;
    }
    QTableWidget* Table() { return Hints()->findChild<QTableWidget*>(QStringLiteral("HintTable")); }
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 0; row < Table()->rowCount(); ++row)
            rows << Table()->item(row, 0)->text() + u'|' + Table()->item(row, 1)->text();
        return rows;
    }
    void ClickRow(int row)
    {
        const QRect cell = Table()->visualItemRect(Table()->item(row, 1));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString HintButton() { return Control<QPushButton>("HintBut")->text(); }
    void SwitchOffInTheOptionsDialog(const char* name)
    {
        Run("Optionen1");
        auto* box = m_workbench->Form3.findChild<QCheckBox*>(QLatin1String(name));
        QVERIFY2(box && box->isChecked(), name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        m_workbench->Form3.hide();
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    // One program per check, each with the line its hint names and the switch that turns
    // it off.
    void AMistakeShowsItsHintUnlessItsSwitchIsOff_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("register") << UnwrittenRegister << "2"
                                  << "Hinweis: Zeile 2 (0x0002) liest R2, bevor ihm ein Wert zugewiesen wurde (das "
                                     "Register zeigt \"XXXX\")"
                                  << "CheckUnwrittenRegister"
                                  << "hinweis-register";
        QTest::newRow("ram") << QStringList{"MOVI R1, 0", "BSETI R1, 15", "LDW R2, 0(R1)", "HALT"} << "3"
                             << "Hinweis: Zeile 3 (0x0004) liest das RAM-Wort 0x8000, bevor etwas hineingeschrieben "
                                "wurde"
                             << "CheckUnwrittenRam"
                             << "hinweis-ram";
        // R15 overwritten before the return: it goes to the second HALT instead of the first.
        QTest::newRow("return") << QStringList{"JSR sub", "HALT", "HALT", "sub: MOVI R15, 4", "JMP R15"} << "5"
                                << "Hinweis: Das Unterprogramm, aufgerufen in Zeile 1 (0x0000), kehrt mit JMP R15 nach "
                                   "0x0004 zurück statt nach 0x0002: R15 wurde überschrieben, etwa von einem Aufruf, "
                                   "der es nicht gesichert hat"
                                << "CheckReturn"
                                << "hinweis-ruecksprung";
    }
    void AMistakeShowsItsHintUnlessItsSwitchIsOff()
    {
        QFETCH(QStringList, source);
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, option);
        QFETCH(QString, anchor);
        for (const bool on : {true, false}) {
            const QByteArray name = option.toLatin1();
            if (!on) SwitchOffInTheOptionsDialog(name.constData());
            OpenEmulatorOn(source);
            Click("goBut");
            // The hint neither stopped the run nor became one of the emulator's messages.
            QCOMPARE(Machine().LastStop, StopCause::Halt);
            QVERIFY(Machine().Messages.Lines.empty());
            if (!on) {
                QCOMPARE(Rows(), QStringList());
                QCOMPARE(HintButton(), QStringLiteral("Hinweise"));
                QVERIFY(!Hints()->isVisible());
                break;
            }
            QCOMPARE(Rows(), QStringList{line + u'|' + text});
            QVERIFY(Hints()->isVisible());    // it came up by itself
            QVERIFY(Emu().isActiveWindow());  // and left the keys where they were
            QCOMPARE(HintButton(), QStringLiteral("Hinweise (1)"));
            ClickRow(0);
            QCOMPARE(Window().HistoryLine(), line.toInt());
            auto* link = qobject_cast<QLabel*>(Table()->cellWidget(0, 2));
            QVERIFY(link);
            // The chosen row's link in the selection's text colour, readable on its blue.
            QVERIFY2(link->text().contains(Table()->palette().color(QPalette::HighlightedText).name()),
                     qPrintable(link->text()));
            QVERIFY(link->text().contains(QStringLiteral("href=\"%1\"").arg(anchor)));
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() / 2, link->height() / 2));
            auto* manual = Window().findChild<QTextBrowser*>(QStringLiteral("Manual"));
            QTRY_VERIFY(manual && manual->window()->isVisible());
            QVERIFY(manual->verticalScrollBar()->value() > 0);  // at the section, far down the manual
            manual->window()->hide();
            Emu().close();
        }
    }

    // A click on a hint gives the list the keys; F6 and F8 still step the machine, as they
    // do from the emulator window and the history.
    void TheStepKeysWorkFromTheList()
    {
        OpenEmulatorOn(UnwrittenRegister);
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Halt);
        const auto executed = Machine().Executed;
        ClickRow(0);
        QTest::keyClick(Table(), Qt::Key_F6);
        QCOMPARE(Machine().Executed, executed - 1);
        QTest::keyClick(Table(), Qt::Key_F8);
        QCOMPARE(Machine().Executed, executed);
    }

    // The wait-loop check is told what only the window knows: a loop polling the terminal
    // waits in vain while "RO?" is checked, not once the student has unchecked it, nor while
    // the clock runs.
    void AKeyWaitHintsOnlyWhileNoKeyNorTickCanCome_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("clock");
        QTest::addColumn<int>("hints");
        QTest::newRow("\"RO?\" checked") << false << false << 1;
        QTest::newRow("\"RO?\" unchecked") << true << false << 0;
        QTest::newRow("the clock runs") << false << true << 0;
    }
    void AKeyWaitHintsOnlyWhileNoKeyNorTickCanCome()
    {
        QFETCH(bool, writable);
        QFETCH(bool, clock);
        QFETCH(int, hints);
        Options().InterOPT = true;
        Options().ClockInterval = 60'000;  // no tick ends the loop within the test
        OpenEmulatorOn({"MOVI R1, 7", "LSLI R1, 12", "key: LDW R2, 4(R1)", "CMPEI R2, 0", "BT key", "HALT", ".ORG $100",
                        "isr: HALT"});
        if (writable) QTest::mouseClick(Control<QCheckBox>("ROBox"), Qt::LeftButton, {}, QPoint(4, 8));
        if (clock) Click("Button1");
        m_pump.After(20'000, [this] { Click("Button4"); });
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::StopRequest);
        const QStringList found = Rows().filter(QStringLiteral("wartet auf eine Taste"));
        QCOMPARE(found.size(), hints);
        if (hints) QVERIFY2(found[0].contains(QStringLiteral("\"RO?\" ist angehakt")), qPrintable(found[0]));
    }

    void ACorrectProgramShowsNone()
    {
        OpenEmulatorOn({"MOVI R1, 10", "MOVI R2, 3", "ADDU R1, R2", "JSR sub", "HALT", "sub: MOV R3, R1", "JMP R15"});
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Halt);
        QCOMPARE(Rows(), QStringList());
        QVERIFY(!Hints()->isVisible());
        QCOMPARE(HintButton(), QStringLiteral("Hinweise"));
    }

    // A step back before the instruction hides its hint, a step forward brings it back, a run
    // over it again shows it once; every travel runs the instructions again, unseen.
    void TravelNeitherRepeatsNorLosesAHint()
    {
        OpenEmulatorOn(UnwrittenRegister);
        Click("Button2");
        Click("Button2");
        QCOMPARE(Rows().size(), 1);
        Click("BackBut");
        QCOMPARE(Rows(), QStringList());
        QCOMPARE(HintButton(), QStringLiteral("Hinweise"));
        Click("Button2");
        QCOMPARE(Rows().size(), 1);
        Click("goBut");
        for (int run = 0; run < 4 && Control<QPushButton>("BackStopBut")->isEnabled(); ++run) Click("BackStopBut");
        QCOMPARE(Machine().PC, Word{0});
        QCOMPARE(Rows(), QStringList());
        Click("goBut");
        QCOMPARE(Rows().size(), 1);
        QCOMPARE(HintButton(), QStringLiteral("Hinweise (1)"));
        Emu().close();

        // The inner return, run again after going back, is no return from the outer call
        // still open: the checks saw it the first time, when it was right.
        OpenEmulatorOn({"JSR outer", "HALT", "outer: MOV R14, R15", "JSR inner", "HALT", "inner: JMP R15"});
        Click("goBut");
        QCOMPARE(Machine().PC, Word{8});  // the HALT inside outer
        Click("BackBut");
        Click("BackBut");
        QCOMPARE(Machine().PC, Word{10});
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Halt);
        QCOMPARE(Rows(), QStringList());
    }

    // What the student typed into a register holds a value; so does a new future begun by
    // such an edit after going back, whose run drops the hint of the old one.
    void ATypedValueCountsAsWritten()
    {
        OpenEmulatorOn(UnwrittenRegister);
        TypeIntoCell("regis", 2, 1, QStringLiteral("5"));
        Click("goBut");
        QCOMPARE(Rows(), QStringList());
        Emu().close();

        OpenEmulatorOn({"MOVI R1, 10", "ADDU R1, R4", "HALT"});
        Click("Button2");
        Click("Button2");
        QCOMPARE(Rows().size(), 1);
        Click("BackBut");
        TypeIntoCell("regis", 4, 1, QStringLiteral("5"));
        Click("goBut");
        QCOMPARE(Machine().R[4], Word{5});
        QCOMPARE(Rows(), QStringList());
    }

    // A step no check saw (every switch off) may have written what the next one reads: the
    // checks then trust what they did not see.
    void WhatNoCheckSawCountsAsWritten()
    {
        const char* const all[] = {"CheckUnwrittenRegister", "CheckUnwrittenRam",
                                   "CheckInterruptHandler",  "CheckReturn",
                                   "CheckCodeWords",         "CheckStack"};
        for (const char* name : all) SwitchOffInTheOptionsDialog(name);
        OpenEmulatorOn({"MOVI R2, 5", "ADDU R2, R2", "HALT"});
        Click("Button2");
        Run("Optionen1");
        auto* box = m_workbench->Form3.findChild<QCheckBox*>(QStringLiteral("CheckUnwrittenRegister"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QVERIFY(Options().CheckUnwrittenRegister);
        m_workbench->Form3.hide();
        Click("goBut");
        QCOMPARE(Machine().LastStop, StopCause::Halt);
        QCOMPARE(Rows(), QStringList());  // R2 holds 5
    }

    // Words the program wrote have no value after "Clear RAM", as at the opening.
    void ClearRamLeavesTheWordsWithoutAValue()
    {
        OpenEmulatorOn({"MOVI R1, 0", "BSETI R1, 15", "MOVI R2, 5", "STW R2, 0(R1)", "LDW R3, 0(R1)", "HALT"});
        for (int step = 0; step < 4; ++step) Click("Button2");
        Click("RAM_but");
        Click("goBut");
        QCOMPARE(Rows(),
                 QStringList{"5|Hinweis: Zeile 5 (0x0008) liest das RAM-Wort 0x8000, bevor etwas "
                             "hineingeschrieben wurde"});
    }
};

QTEST_MAIN(HintListTest)
#include "HintListTest.moc"
