// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowTrace.h"
#include "WorkbenchFixture.h"

#include "numbers/IntegerText.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace q5;

// The options dialog, the messages window and the info window.
class OptionWindowsTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    OptionsDialog& Options() { return m_workbench->Form3; }
    // A lookup by object name and type that yields null when the dialog has no such check box, so
    // a name taken from a table is checked before use.
    QCheckBox* Box(const char* name) { return Options().findChild<QCheckBox*>(QLatin1String(name)); }
    QLineEdit* Edit(const char* name) { return Options().findChild<QLineEdit*>(QLatin1String(name)); }
    // Sends a real mouse press and release to the button. Button names are unique only within one
    // window: Button1 is OK here, but clears the list in the messages window and closes the info
    // window.
    void PressOk() { QTest::mouseClick(Options().findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton); }
    MessagesWindow& Messages() { return m_workbench->mQ5Form; }
    QPushButton* MessagesButton(const char* name) { return Messages().findChild<QPushButton*>(QLatin1String(name)); }

private slots:
    // Qt Test runs init and cleanup around each test function and each data row. The rows of
    // OkTakesTheNumbers rely on this: one that expects 256 and 1000 after a refused entry would
    // otherwise see the numbers an earlier row stored.
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    void CheckBoxesAreTheOptionFlags()
    {
        Run("Optionen1");
        QVERIFY(Options().isVisible());
        QCOMPARE(Options().windowTitle(), QStringLiteral("Optionen"));
        // A reference, not a copy, so that each check below reads the flag as the click has just
        // left it.
        const OptionSet& record = m_workbench->Options;
        // clang-format off
        const struct { const char* Name; const char* Caption; bool OptionSet::*Flag; bool Checked; } boxes[] = {
            {"ROMRAM_opt", "RAM/ROM-Files", &OptionSet::ROMRAM_opt, false}, {"dolopt", "$-Style", &OptionSet::dolopt, false},
            {"List_opt", "Listing", &OptionSet::List_opt, false},           {"Trap_opt", "Trap ?", &OptionSet::Trap_opt, false},
            {"Altb", "Altera", &OptionSet::Altb, false},                    {"simuram", "SimuRAM", &OptionSet::simuram, false},
            {"ByteOffset", "Byte-Offset", &OptionSet::ByteOffset, true},    {"MMUopt", "MMU", &OptionSet::MMUopt, false},
            {"StepBox", "Steps?", &OptionSet::StepBox, true},               {"InterOPT", "Interr. ?", &OptionSet::InterOPT, false},
            // The checks' switches, all on as every run begins.
            {"CheckUnwrittenRegister", "Register ohne Wert", &OptionSet::CheckUnwrittenRegister, true},
            {"CheckUnwrittenRam", "RAM-Wort ohne Wert", &OptionSet::CheckUnwrittenRam, true},
            {"CheckInterruptHandler", "Interrupt-Handler", &OptionSet::CheckInterruptHandler, true},
            {"CheckReturn", "Rücksprung", &OptionSet::CheckReturn, true},
            {"CheckCodeWords", "Befehl außerhalb", &OptionSet::CheckCodeWords, true},
            {"CheckStack", "Stapel", &OptionSet::CheckStack, true},
            {"CheckWaitLoop", "Endlose Warteschleife", &OptionSet::CheckWaitLoop, true},
        };
        // clang-format on
        for (const auto& box : boxes) {
            // Declared before the row's checks, since a failed check returns from the function and
            // the trace names the row as it is destroyed.
            const RowTrace trace(QLatin1String(box.Name));
            QCheckBox* widget = Box(box.Name);
            QVERIFY2(widget, box.Name);
            QCOMPARE(widget->text(), QString::fromUtf8(box.Caption));
            QCOMPARE(widget->isChecked(), box.Checked);
            // Clicks near the left edge, on the indicator. A check box ignores clicks beside its
            // indicator and caption, so the default click in the middle could miss when the widget
            // is wider than its text.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
            QCOMPARE(record.*box.Flag, !box.Checked);  // at once, without OK
        }
        // The record is the one home of the flags: a box shows what the record holds.
        Options().hide();
        // The loop's click left MMUopt true and its box checked. Changing only the record while
        // the dialog is hidden shows whether opening it again reloads the boxes.
        m_workbench->Options.MMUopt = false;
        Run("Optionen1");
        QVERIFY(!Box("MMUopt")->isChecked());
    }

    void ListingOptionActsWithoutOk()
    {
        QTemporaryDir folder;
        m_workbench->AssemblerState.SourceFileName = folder.filePath(QStringLiteral("prog.asm"));
        Run("Optionen1");
        // setChecked emits toggled but not clicked, and only on a real change; the flag starts out
        // false, so this is one.
        Box("List_opt")->setChecked(true);
        Editor().SetLines({"        HALT"});
        Run("MenuAssemble");
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("prog.lst"))));
    }

    void OkTakesTheNumbers_data()
    {
        QTest::addColumn<QString>("isr");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("isrAddress");
        QTest::addColumn<int>("clockInterval");
        QTest::addColumn<QString>("message");  // empty: accepted and closed
        // $100 is hexadecimal, 1 * 256 = 256.
        QTest::newRow("defaults") << "$100"
                                  << "1000" << 256 << 1000 << "";
        QTest::newRow("0x prefix") << "0x200"
                                   << "1000" << 512 << 1000 << "";
        // 70000 - 65536 = 4464: a larger address is cut to 16 bits, not refused.
        QTest::newRow("low 16 bits") << "70000"
                                     << "1000" << 4464 << 1000 << "";
        // Binary 101 is 5; octal 17 is 15, and the sign stands before the prefix. A negative
        // interval is stored as it is.
        QTest::newRow("binary, octal, blanks, sign") << "  %101"
                                                     << "-&17" << 5 << -15 << "";
        // The address is read first, so its failure also keeps the valid 500 from being taken.
        QTest::newRow("no number in the address") << "abc"
                                                  << "500" << 256 << 1000 << "abc";
        // Nothing is rolled back: the address is already 512 when the clock text is refused, and
        // the clock stays at 1000.
        QTest::newRow("address taken before the clock fails") << "$200"
                                                              << "1,5" << 512 << 1000 << "1,5";
    }
    void OkTakesTheNumbers()
    {
        QFETCH(QString, isr);
        QFETCH(QString, clock);
        QFETCH(int, isrAddress);
        QFETCH(int, clockInterval);
        QFETCH(QString, message);
        Run("Optionen1");
        Edit("Edit1")->setText(isr);
        Edit("Edit2")->setText(clock);
        PressOk();
        QCOMPARE(int(m_workbench->Options.IsrAddress), isrAddress);
        QCOMPARE(m_workbench->Options.ClockInterval, clockInterval);
        QCOMPARE(Options().isVisible(), !message.isEmpty());
        // Compares the whole list, so an accepted entry must show no message and a refused one
        // exactly one, naming the offending text.
        QCOMPARE(m_dialogs->Messages, message.isEmpty() ? QStringList() : QStringList{InvalidIntegerMessage(message)});
    }

    void ClosingWithoutOkKeepsTheBoxesButNotTheNumbers()
    {
        Run("Optionen1");
        Box("Altb")->setChecked(true);
        Edit("Edit1")->setText(QStringLiteral("$300"));
        Options().close();
        QVERIFY(m_workbench->Options.Altb);
        // $300 would be 768; the edit's text reaches the record only through OK.
        QCOMPARE(int(m_workbench->Options.IsrAddress), 256);
    }

    void MessagesWindowClearsAndHides()
    {
        QSignalSpy cleared(&Messages(), &MessagesWindow::Cleared);
        Messages().ShowInFront();
        MessagesButton("Button1")->click();  // empty list: nothing to do, nothing breaks
        Messages().AddLine(QStringLiteral("??? Schreiben ins ROM -- Adresse= 0x0100 (256) ???"));
        MessagesButton("Button2")->click();
        QVERIFY(Messages().isHidden());
        Messages().AddLine(QStringLiteral("??? Ungültiger Opcode -- Adresse= 0x0002 (2) ???"));
        Messages().ShowInFront();
        QCOMPARE(Messages().Lines().size(), 2);  // the earlier line is still there
        MessagesButton("Button1")->click();
        QVERIFY(Messages().Lines().isEmpty());
        // Both clicks on Button1 count, the one on the empty list included: the signal reports the
        // request, not that lines were removed.
        QCOMPARE(cleared.count(), 2);
        QVERIFY(Messages().isVisible());
    }

    void InfoOpensTheOneWindow()
    {
        // Asked for twice, to show that a second request leaves the window open.
        Run("MenuInfo");
        Run("MenuInfo");
        QVERIFY(m_workbench->InfoForm.isVisible());
        QCOMPARE(m_workbench->InfoForm.windowTitle(), QStringLiteral("Info"));
        QCOMPARE(QApplication::topLevelWidgets().count(&m_workbench->InfoForm), 1);
        // The terms the program is passed on under, readable without scrolling.
        const auto* licence = m_workbench->InfoForm.findChild<QLabel*>(QStringLiteral("LicenceLabel"));
        // isVisible also needs the window around the label to be shown, so this comes before the
        // button hides it.
        QVERIFY(licence && licence->isVisible());
        QVERIFY(licence->text().contains(QStringLiteral("GPL-3.0-or-later")));
        m_workbench->InfoForm.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY(m_workbench->InfoForm.isHidden());
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(OptionWindowsTest)
#include "OptionWindowsTest.moc"
