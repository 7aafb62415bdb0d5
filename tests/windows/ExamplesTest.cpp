// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"
#include "app/ExampleLocation.h"

#include <QDir>
#include <QTemporaryDir>

// Datei → "Beispiel öffnen…" and where it looks for the examples.
class ExamplesTest : public QObject, WorkbenchFixture {
    Q_OBJECT

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    // The installed copy beside the program wins over the source tree's; a file of that
    // name is no folder; with neither there is no folder to offer.
    void FolderBesideTheProgramFirst()
    {
        QTemporaryDir scratch;
        QDir root(scratch.path());
        QVERIFY(root.mkpath(QStringLiteral("prefix/bin")) && root.mkpath(QStringLiteral("prefix/share/q5/examples")));
        QVERIFY(root.mkpath(QStringLiteral("src/examples")));
        const QString bin = root.filePath(QStringLiteral("prefix/bin"));
        const QString source = root.filePath(QStringLiteral("src/examples"));
        const QString fromProgram = QStringLiteral("../share/q5/examples");

        QCOMPARE(ExamplesFolder(bin, fromProgram, source), root.filePath(QStringLiteral("prefix/share/q5/examples")));
        QCOMPARE(ExamplesFolder(bin, QStringLiteral("../share/none"), source), source);
        QCOMPARE(ExamplesFolder(bin, QStringLiteral("../share/none"), QString()), QString());
        QFile file(root.filePath(QStringLiteral("src/file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(ExamplesFolder(bin, QString(), file.fileName()), QString());
    }

    // Run from the build folder, the program offers the source tree's examples.
    void OpensAnExampleFromTheExamplesFolder()
    {
        const QString hello = QStringLiteral(Q5_EXAMPLES_DIR "/hello.asm");
        m_dialogs->FileNames = {hello};
        Run("OpenExample");
        QCOMPARE(m_dialogs->Folders, QStringList{QDir::cleanPath(QStringLiteral(Q5_EXAMPLES_DIR))});
        QVERIFY(Editor().Lines().join(u'\n').contains(QStringLiteral("HALT")));
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (") + QFileInfo(hello).absoluteFilePath() + u')');
    }

    // Unsaved work is asked about first; Cancel keeps it and opens no dialog.
    void CancelOnTheSaveQuestionKeepsTheText()
    {
        Type(QStringLiteral("HALT ; meins"));
        m_dialogs->Answers = {Answer::Cancel};
        Run("OpenExample");
        QCOMPARE(m_dialogs->Questions.size(), 1);
        QVERIFY(m_dialogs->Folders.isEmpty());
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT ; meins")});
    }
};

QTEST_MAIN(ExamplesTest)
#include "ExamplesTest.moc"
