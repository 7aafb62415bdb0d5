// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"

#include "emulator-window/TerminalMemo.h"
#include "grading/CaseRun.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <map>

// The tests panel driven as a student does: Datei → Öffnen, Werkzeuge → "Tests…", a click
// on "Alle Tests"; what it lists is held against what the real q5 test prints.
class TestsPanelTest : public QObject, WorkbenchFixture {
    Q_OBJECT

    // What q5 test prints for one submission: the line after the file's name, and each
    // failed case's indented reasons and hint by its title; and what its feedback file says
    // under each passed case (the checks' hints of a case that expects them).
    struct Verdict {
        QString Summary;
        std::map<QString, QStringList> Failed;
        std::map<QString, QStringList> Passed;
    };

    static Verdict GraderVerdict(const QString& testFile, const QString& submission)
    {
        QTemporaryDir feedback;
        QProcess q5;
        q5.start(QStringLiteral(Q5_CLI),
                 {QStringLiteral("test"), QStringLiteral("--feedback"), feedback.path(), testFile, submission});
        if (!q5.waitForFinished(20000)) return {};
        const QStringList lines = QString::fromUtf8(q5.readAllStandardOutput()).split(u'\n');
        Verdict verdict{lines.value(0).section(QStringLiteral(": "), 1), {}, {}};
        const QStringList files = QDir(feedback.path()).entryList(QDir::Files);
        QString passed;
        for (const QString& line : QString::fromUtf8(Contents(feedback.filePath(files.value(0)))).split(u'\n')) {
            if (line.startsWith(QStringLiteral("    "))) {
                if (!passed.isEmpty()) verdict.Passed[passed] << line.mid(4);
            } else {
                passed = line.contains(QStringLiteral(", bestanden"))
                    ? line.mid(2).section(QStringLiteral(", bestanden"), 0, 0)
                    : QString();
                if (!passed.isEmpty()) verdict.Passed[passed];
            }
        }
        QString title;
        for (const QString& line : lines.mid(1)) {
            if (line.startsWith(QStringLiteral("    "))) {
                verdict.Failed[title] << line.mid(4);
            } else if (line.startsWith(QStringLiteral("  "))) {
                title = line.mid(2).section(QStringLiteral(" ("), 0, 0);
                verdict.Failed[title];
            } else {
                break;
            }
        }
        return verdict;
    }

    QTreeWidget* Cases() { return Window().findChild<QTreeWidget*>(QStringLiteral("TestsCases")); }
    QPushButton* PanelButton(const char* name) { return Window().findChild<QPushButton*>(QLatin1String(name)); }
    QString PanelText(const char* name) { return Window().findChild<QLabel*>(QLatin1String(name))->text(); }

    // The lines under a case's row: its reasons, then its hint.
    static QStringList Reasons(const QTreeWidgetItem* row)
    {
        QStringList lines;
        for (int i = 0; i < row->childCount(); ++i) lines << row->child(i)->text(0);
        return lines;
    }

    void OpenSource(const QString& path)
    {
        m_dialogs->FileNames.push_back(path);
        Run("Load1");
        QCOMPARE(Editor().Lines().value(0), Contents(path).split('\n').value(0));
    }
    void ChooseTests(const QString& path)
    {
        m_dialogs->FileNames.push_back(path);
        Run("MenuTests");
        QVERIFY(Cases());
        QTRY_VERIFY_WITH_TIMEOUT(Cases()->isVisible(), 5000);
    }
    void RunAllTests()
    {
        QTest::mouseClick(PanelButton("TestsRunAll"), Qt::LeftButton);
        QVERIFY(PanelButton("TestsStop")->isEnabled() || PanelButton("TestsRunAll")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(PanelButton("TestsRunAll")->isEnabled(), 20000);
    }

    // A double click on a row, as a user makes it: the press it starts with first.
    void DoubleClick(const QTreeWidgetItem* row)
    {
        const QPoint place = Cases()->visualItemRect(row).center();
        QTest::mouseClick(Cases()->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(Cases()->viewport(), Qt::LeftButton, {}, place);
    }

    // Every row as q5 test has it: failed with the same reasons and hint, or passed with
    // what q5 test says under a passed case.
    void CompareWithGrader(const QString& testFile, const QString& submission)
    {
        const Verdict grader = GraderVerdict(testFile, submission);
        QVERIFY(!grader.Summary.isEmpty());
        QCOMPARE(PanelText("TestsState").section(QStringLiteral(": "), 1), grader.Summary);
        for (int row = 0; row < Cases()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = Cases()->topLevelItem(row);
            const QString title = item->text(0);
            const auto failed = grader.Failed.find(title);
            QCOMPARE(item->text(2),
                     failed == grader.Failed.end() ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"));
            QCOMPARE(Reasons(item), failed == grader.Failed.end() ? grader.Passed.at(title) : failed->second);
        }
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    // The reference solutions pass every case; each broken copy fails the cases q5 test
    // fails, with its reasons.
    void ListsWhatTheGraderSays_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("submission");
        QTest::addColumn<bool>("passes");
        QTest::newRow("summe, Musterlösung") << "summe"
                                             << "musterloesung.asm" << true;
        QTest::newRow("summe, mit .ORG 0") << "summe"
                                           << "mit-org.asm" << true;
        QTest::newRow("echo, Musterlösung") << "echo"
                                            << "musterloesung.asm" << true;
        QTest::newRow("summe, falsche Ausgabe") << "summe"
                                                << "falsche-ausgabe.asm" << false;
        QTest::newRow("summe, Endlosschleife") << "summe"
                                               << "endlosschleife.asm" << false;
        QTest::newRow("summe, Emulatorfehler") << "summe"
                                               << "emulatorfehler.asm" << false;
    }
    void ListsWhatTheGraderSays()
    {
        QFETCH(QString, assignment);
        QFETCH(QString, submission);
        QFETCH(bool, passes);
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/") + assignment;
        const QString testFile = folder + u'/' + assignment + QStringLiteral(".json");
        OpenSource(folder + QStringLiteral("/abgaben/") + submission);
        ChooseTests(testFile);
        QCOMPARE(Cases()->topLevelItemCount(), assignment == "summe" ? 5 : 2);
        RunAllTests();
        bool allPassed = true;
        for (int row = 0; row < Cases()->topLevelItemCount(); ++row)
            allPassed = allPassed && Cases()->topLevelItem(row)->text(2) == QStringLiteral("bestanden");
        QCOMPARE(allPassed, passes);
        CompareWithGrader(testFile, folder + QStringLiteral("/abgaben/") + submission);
    }

    // A hidden case is listed by its existence and result only, never by name or reason.
    void HiddenCaseShowsOnlyThatItFailed()
    {
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/summe");
        OpenSource(folder + QStringLiteral("/abgaben/falsche-ausgabe.asm"));
        ChooseTests(folder + QStringLiteral("/summe.json"));
        RunAllTests();
        const QTreeWidgetItem* hidden = Cases()->topLevelItem(4);
        QCOMPARE(hidden->text(0), QStringLiteral("ein verborgener Fall"));
        QCOMPARE(hidden->text(2), QStringLiteral("nicht bestanden"));
        QCOMPARE(Reasons(hidden), QStringList());
        QCOMPARE(PanelText("TestsDetails"), Reasons(Cases()->topLevelItem(0)).join(u'\n'));
        // A click on a case (or one of its lines) shows its reasons in full below the list;
        // the hidden case has none to show.
        for (int row : {2, 4}) {
            QTreeWidgetItem* item = Cases()->topLevelItem(row);
            const QRect place = Cases()->visualItemRect(row == 2 ? item->child(0) : item);
            QTest::mouseClick(Cases()->viewport(), Qt::LeftButton, {}, place.center());
            QCOMPARE(PanelText("TestsDetails"), Reasons(item).join(u'\n'));
        }
        QCOMPARE(PanelText("TestsDetails"), QString());
        // Nor does it open in the emulator, where its input and checks would show.
        DoubleClick(hidden);
        QCOMPARE(PanelText("TestsState"), QStringLiteral("Ein verborgener Fall lässt sich nicht im Emulator öffnen."));
        QVERIFY(!m_workbench->Emuform.isVisible());
    }

    // The panel grades the editor's text, not the file: an edit marks the results out of
    // date, the next run grades the edited text.
    void GradesTheEditorsTextAndMarksEditsOutOfDate()
    {
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/summe");
        OpenSource(folder + QStringLiteral("/abgaben/musterloesung.asm"));
        ChooseTests(folder + QStringLiteral("/summe.json"));
        RunAllTests();
        QVERIFY(PanelText("TestsState").contains(QStringLiteral("8/8 Punkte")));
        QVERIFY(!PanelText("TestsState").startsWith(QStringLiteral("Veraltet")));
        Editor().InputWidget()->setFocus();
        QTest::keyClick(Editor().InputWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Editor().InputWidget(), Qt::Key_Return);
        Type(QStringLiteral("kaputt,"));
        QVERIFY(PanelText("TestsState").startsWith(QStringLiteral("Veraltet")));
        RunAllTests();
        QVERIFY(!PanelText("TestsState").startsWith(QStringLiteral("Veraltet")));
        QVERIFY(PanelText("TestsState").contains(QStringLiteral("Assembliert nicht")));
        QVERIFY(ListEntries().value(0).startsWith(QStringLiteral("Fehler in Zeile ")));
        QVERIFY(ErrorList()->isVisible());
    }

    // An assembly error as Assemble lists it, and in the panel as q5 test names it.
    void AssemblyErrorInPanelAndErrorList()
    {
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/summe");
        OpenSource(folder + QStringLiteral("/abgaben/assembliert-nicht.asm"));
        ChooseTests(folder + QStringLiteral("/summe.json"));
        RunAllTests();
        QCOMPARE(ListEntries(), QStringList{QStringLiteral("Fehler in Zeile 9: , erwartet")});
        QVERIFY(PanelText("TestsState").contains(QStringLiteral(":9: , erwartet")));
        Run("MenuAssemble");
        QCOMPARE(ListEntries(), QStringList{QStringLiteral("Fehler in Zeile 9: , erwartet")});
    }

    // Long cases run off the interface thread: the editor takes keys meanwhile, and
    // "Abbrechen" gives the panel back at once. The test file's options are named.
    void LongRunStaysResponsiveAndStops()
    {
        QTemporaryDir dir;
        const QString testFile = dir.filePath(QStringLiteral("lang.json"));
        QByteArray cases;
        for (int c = 0; c < 20; ++c)
            cases += QByteArray(c ? "," : "") + "{\"name\": \"fall" + QByteArray::number(c) +
                "\", \"limit\": 50000000, \"expect\": {\"end\": \"limit\"}}";
        Write(testFile, "{\"options\": {\"trap\": true}, \"cases\": [" + cases + "]}");
        Type(QStringLiteral("schleife: BR schleife"));
        ChooseTests(testFile);
        QCOMPARE(PanelText("TestsOptions"), QStringLiteral("Optionen der Testdatei: TRAP"));
        QTest::mouseClick(PanelButton("TestsRunAll"), Qt::LeftButton);
        QVERIFY(PanelButton("TestsStop")->isEnabled());
        Type(QStringLiteral(" ; noch"));
        QVERIFY(Editor().Lines().join(u'\n').contains(QStringLiteral("; noch")));
        QVERIFY(PanelButton("TestsStop")->isEnabled());
        QTest::mouseClick(PanelButton("TestsStop"), Qt::LeftButton);
        QVERIFY(PanelButton("TestsRunAll")->isEnabled());
        QCOMPARE(PanelText("TestsState"), QStringLiteral("Abgebrochen."));
        QCOMPARE(Cases()->topLevelItem(0)->text(2), QString());
    }

    // A double click on a failed case with timed input opens the emulator on its machine. Go
    // there prints what the grader's run printed, the panel tells the grader's reasons, and
    // going back to the opening and Go again gives the same: the keys come from the timeline.
    void OpenedCaseRunsAsTheGradersRun()
    {
        QTemporaryDir dir;
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/echo");
        const QString testFile = folder + QStringLiteral("/echo.json");
        const QString broken = dir.filePath(QStringLiteral("ohne-zeilen.asm"));
        // Enter begins no new line: the second case's two lines come out as one.
        QByteArray source = Contents(folder + QStringLiteral("/abgaben/musterloesung.asm"));
        source.replace("zeile:  .PRNEWLINE", "zeile:  MOV R3, R3");
        QVERIFY(source.contains("zeile:  MOV R3, R3"));
        Write(broken, source);
        OpenSource(broken);
        ChooseTests(testFile);
        // The ISR address as the options dialog writes it.
        QCOMPARE(PanelText("TestsOptions"), QStringLiteral("Optionen der Testdatei: Interrupts (ISR bei $100)"));
        RunAllTests();
        QTreeWidgetItem* row = Cases()->topLevelItem(1);
        QCOMPARE(row->text(2), QStringLiteral("nicht bestanden"));
        const QStringList graderReasons = GraderVerdict(testFile, broken).Failed[row->text(0)];
        QVERIFY(graderReasons.value(0).startsWith(QStringLiteral("Terminal: erwartet ")));

        DoubleClick(row);
        EmulatorWindow& emulator = m_workbench->Emuform;
        QTRY_VERIFY_WITH_TIMEOUT(emulator.isVisible(), 5000);
        QVERIFY(Editor().ReadOnly());
        QVERIFY(row->isExpanded());  // the double click opens the case, it does not fold its reasons away
        QVERIFY(PanelText("TestsOpenedCase").contains(QStringLiteral("\n  Terminal: \"ab\\ncd\\n\"\n")));
        QVERIFY(PanelText("TestsOpenedCase").endsWith(QStringLiteral("Dieser Lauf: noch nicht zu Ende.")));
        const QString verdict = QStringLiteral("Dieser Lauf: nicht bestanden.\n  ") + graderReasons.first();
        for (const char* button : {"goBut", "BackStopBut", "goBut"}) {
            QTest::mouseClick(emulator.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            if (QLatin1String(button) == QLatin1String("BackStopBut")) {
                QCOMPARE(q5::TerminalTextOf(m_workbench->MachineState->Terminal.Lines), QString());
                continue;
            }
            // The grader's terminal, as its reason quotes it, is the window's.
            QCOMPARE(graderReasons.first().section(QStringLiteral(", war "), 1),
                     q5::ShownText(q5::TerminalTextOf(m_workbench->MachineState->Terminal.Lines)));
            QTRY_COMPARE(emulator.findChild<TerminalMemo*>()->Text(), QStringLiteral("abcd"));  // once painted
            QVERIFY2(PanelText("TestsOpenedCase").endsWith(verdict), qPrintable(PanelText("TestsOpenedCase")));
        }
        // Opened again, the case starts afresh: nothing of the run before stays.
        DoubleClick(row);
        QTRY_VERIFY_WITH_TIMEOUT(emulator.isVisible(), 5000);
        QCOMPARE(q5::TerminalTextOf(m_workbench->MachineState->Terminal.Lines), QString());
        QVERIFY(PanelText("TestsOpenedCase").endsWith(QStringLiteral("Dieser Lauf: noch nicht zu Ende.")));
        emulator.close();
        QVERIFY(!Editor().ReadOnly());
    }

    // A case of an assignment with a fixture and start values: opened, it shows what it
    // expects; a step and F9 run it through the fixture, and the reference solution meets it.
    void OpenedCaseWithFixtureAndStartValuesPasses()
    {
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/summe");
        OpenSource(folder + QStringLiteral("/abgaben/musterloesung.asm"));
        ChooseTests(folder + QStringLiteral("/summe.json"));
        DoubleClick(Cases()->topLevelItem(0));
        EmulatorWindow& emulator = m_workbench->Emuform;
        QTRY_VERIFY_WITH_TIMEOUT(emulator.isVisible(), 5000);
        QVERIFY(emulator.findChild<QCheckBox*>(QStringLiteral("Errswi"))->isChecked());  // the file's breakOnError
        QCOMPARE(PanelText("TestsOpenedCase"),
                 QStringLiteral("Im Emulator: drei-werte\nErwartet:\n  Ende: HALT\n  Terminal: \"6\\n\"\n"
                                "  R2: 0x0006\n  Speicher 0x8000: 0x0001 0x0002 0x0003\n"
                                "Dieser Lauf: noch nicht zu Ende."));
        QTest::mouseClick(emulator.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);  // step
        QVERIFY(PanelText("TestsOpenedCase").endsWith(QStringLiteral("Dieser Lauf: noch nicht zu Ende.")));
        QTest::keyClick(&emulator, Qt::Key_F9);
        QVERIFY2(PanelText("TestsOpenedCase").endsWith(QStringLiteral("Dieser Lauf: bestanden.")),
                 qPrintable(PanelText("TestsOpenedCase")));
        QCOMPARE(q5::TerminalTextOf(m_workbench->MachineState->Terminal.Lines), QStringLiteral("6\n"));
    }

    // While the emulator runs a case, a double click on another opens nothing and says why;
    // the run goes on to the case's limit, where the grader's run ended too.
    void DoubleClickDuringARunOpensNothing()
    {
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/summe");
        OpenSource(folder + QStringLiteral("/abgaben/endlosschleife.asm"));
        ChooseTests(folder + QStringLiteral("/summe.json"));
        DoubleClick(Cases()->topLevelItem(0));
        EmulatorWindow& emulator = m_workbench->Emuform;
        QTRY_VERIFY_WITH_TIMEOUT(emulator.isVisible(), 5000);
        m_pump.After(100, [this] { DoubleClick(Cases()->topLevelItem(1)); });
        QTest::mouseClick(emulator.findChild<QPushButton*>(QStringLiteral("goBut")), Qt::LeftButton);
        QCOMPARE(
            PanelText("TestsState"),
            QStringLiteral("Der Emulator führt gerade ein Programm aus; erst anhalten (Stop), dann den Fall öffnen."));
        QVERIFY(PanelText("TestsOpenedCase").startsWith(QStringLiteral("Im Emulator: drei-werte\n")));
        // At the limit with the grader's reasons (its hint is the list's, not the run's).
        QStringList reasons = GraderVerdict(folder + QStringLiteral("/summe.json"),
                                            folder + QStringLiteral("/abgaben/endlosschleife.asm"))
                                  .Failed[QStringLiteral("drei-werte")];
        QVERIFY(reasons.last().startsWith(QStringLiteral("Hinweis: ")));
        reasons.removeLast();
        QVERIFY(reasons.first().startsWith(QStringLiteral("Ende: erwartet HALT, war Befehlsgrenze erreicht")));
        QVERIFY2(
            PanelText("TestsOpenedCase")
                .endsWith(QStringLiteral("Dieser Lauf: nicht bestanden.\n  ") + reasons.join(QStringLiteral("\n  "))),
            qPrintable(PanelText("TestsOpenedCase")));
    }

    // Cases that expect hints of the checks: the panel lists the hints found and the reason
    // as q5 test does. Opened in the emulator, the case says what it expects, the window's
    // checks are told the case's start (its start values, its fixture) as the grader's are,
    // and Go ends with the grader's verdict on the hints the window found.
    void HintsOfTheChecksAsTheGraderHasThem_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QByteArray>("expected");  // "hints" given to the first case
        QTest::addColumn<QByteArray>("mistake");   // a line of the reference solution, and what replaces it
        QTest::addColumn<QByteArray>("instead");
        QTest::addColumn<QString>("expectation");
        QTest::newRow("summe, Musterlösung")
            << "summe" << QByteArray("[]") << QByteArray() << QByteArray() << "Prüfhinweise: keine";
        QTest::newRow("summe, R2 nicht auf 0 gesetzt")
            << "summe" << QByteArray("[]") << QByteArray("summe:  MOVI R2, 0") << QByteArray("summe:")
            << "Prüfhinweise: keine";
        QTest::newRow("summe, erwarteter Hinweis")
            << "summe" << QByteArray(R"([{"check": "unwrittenRegister", "line": 12}])")
            << QByteArray("summe:  MOVI R2, 0") << QByteArray("summe:")
            << "Prüfhinweise: unwrittenRegister in Zeile 12";
        // What can end the wait is the case's (no clock, no interrupts), not the window's.
        QTest::newRow("summe, kehrt nicht zurück") << "summe" << QByteArray("[]") << QByteArray("fertig: JMP R15")
                                                   << QByteArray("fertig: BR fertig") << "Prüfhinweise: keine";
        QTest::newRow("echo, Terminaladresse fehlt") << "echo" << QByteArray() << QByteArray("start:  MOVI R1, 7")
                                                     << QByteArray("start:  MOVI R6, 7") << "Prüfhinweise: keine";
    }
    void HintsOfTheChecksAsTheGraderHasThem()
    {
        QFETCH(QString, assignment);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, mistake);
        QFETCH(QByteArray, instead);
        QFETCH(QString, expectation);
        QTemporaryDir dir;
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/") + assignment;
        QString testFile = folder + u'/' + assignment + QStringLiteral(".json");
        if (!expected.isEmpty()) {
            QByteArray plan = Contents(testFile);
            const QByteArray end = "\"end\": \"halt\"\n";
            QVERIFY(plan.contains(end));
            plan.replace(plan.indexOf(end), end.size(), "\"end\": \"halt\", \"hints\": " + expected + '\n');
            testFile = dir.filePath(assignment + QStringLiteral(".json"));
            Write(testFile, plan);
        }
        const QString submission = dir.filePath(QStringLiteral("abgabe.asm"));
        QByteArray source = Contents(folder + QStringLiteral("/abgaben/musterloesung.asm"));
        if (!mistake.isEmpty()) {
            QVERIFY(source.contains(mistake));
            source.replace(mistake, instead);
        }
        Write(submission, source);
        OpenSource(submission);
        ChooseTests(testFile);
        RunAllTests();
        CompareWithGrader(testFile, submission);
        QTreeWidgetItem* row = Cases()->topLevelItem(0);
        const Verdict grader = GraderVerdict(testFile, submission);
        const bool passes = !grader.Failed.count(row->text(0));
        QCOMPARE(passes, mistake.isEmpty() || expected.contains("unwrittenRegister"));
        const QStringList said = passes ? grader.Passed.at(row->text(0)) : grader.Failed.at(row->text(0));
        QCOMPARE(said.filter(QStringLiteral("Prüfhinweis (Zeile ")).size(), mistake.isEmpty() ? 0 : 1);

        DoubleClick(row);
        EmulatorWindow& emulator = m_workbench->Emuform;
        QTRY_VERIFY_WITH_TIMEOUT(emulator.isVisible(), 5000);
        QVERIFY2(PanelText("TestsOpenedCase").contains(QStringLiteral("\n  ") + expectation + u'\n'),
                 qPrintable(PanelText("TestsOpenedCase")));
        // "RO?" is the window's: what can end a wait in the case's run stays the case's.
        QTest::mouseClick(emulator.findChild<QCheckBox*>(QStringLiteral("ROBox")), Qt::LeftButton);
        // The verdict's reasons are the grader's; the hints themselves are the window's list.
        QStringList reasons;
        for (const QString& line : said)
            if (!line.startsWith(QStringLiteral("Prüfhinweis (")) && !line.startsWith(QStringLiteral("Hinweis: ")))
                reasons << QStringLiteral("\n  ") + line;
        const QString verdict = passes ? QStringLiteral("Dieser Lauf: bestanden.")
                                       : QStringLiteral("Dieser Lauf: nicht bestanden.") + reasons.join(QString());
        QStringList graderHints;
        for (const QString& line : said.filter(QStringLiteral("Prüfhinweis (Zeile ")))
            graderHints << QStringLiteral("Hinweis: ") + line.mid(line.indexOf(QStringLiteral("): ")) + 3);
        const auto* table = emulator.findChild<QTableWidget*>(QStringLiteral("HintTable"));
        // Go, back to the opening and Go again over the recorded run: the same verdict, and
        // the window's list holds the grader's hints in its words, each once.
        for (const char* button : {"goBut", "BackStopBut", "goBut"}) {
            QTest::mouseClick(emulator.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            if (QLatin1String(button) == QLatin1String("BackStopBut")) continue;
            QVERIFY2(PanelText("TestsOpenedCase").endsWith(verdict), qPrintable(PanelText("TestsOpenedCase")));
            QStringList windowHints;
            for (int i = 0; i < table->rowCount(); ++i) windowHints << table->item(i, 1)->text();
            QCOMPARE(windowHints, graderHints);
        }
        emulator.close();
    }

    // The file dialog starts in the folder of the last test file chosen.
    void OffersTheLastFolderAgain()
    {
        const QString folder = QStringLiteral(Q5_EXAMPLES_DIR "/echo");
        ChooseTests(folder + QStringLiteral("/echo.json"));
        m_dialogs->FileNames.push_back(QString());
        Run("MenuTests");
        QCOMPARE(m_dialogs->Folders.value(1), folder);
        QCOMPARE(Cases()->topLevelItemCount(), 2);
    }
};

QTEST_MAIN(TestsPanelTest)
#include "TestsPanelTest.moc"
