// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbenchFixture.h"

#include "assembler/SourceReader.h"
#include "assembler/SourceText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "assembler/SourceReader.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace q5;

// Files the user opens by mistake or from other tools survive Open and Save, and the
// assemble command never writes over its own source.
class FileSafetyTest : public QObject, public WorkbenchFixture {
    Q_OBJECT

    QTemporaryDir m_folder;

    QString PathOf(const QString& name) const { return m_folder.filePath(name); }
    void Open(const QString& path)
    {
        m_dialogs->FileNames.push_back(path);
        Run("Load1");
    }

private slots:
    void init() { StartWorkbench(); }
    void cleanup() { StopWorkbench(); }

    // Open, then Save without a change: UTF-8 comes back byte for byte, NUL characters
    // included; other bytes come back as the UTF-8 of their Windows-1252 characters, which
    // the user is told once.
    void OpenAndSaveKeepEveryCharacter_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("told");
        QTest::newRow("UTF-8 with NUL") << QByteArray("START:  HALT ; a\0b\n; \xC3\xA4\0\n", 25)
                                        << QByteArray("START:  HALT ; a\0b\n; \xC3\xA4\0\n", 25) << false;
        QTest::newRow("Latin-1 umlauts") << QByteArray(
                                                "; Gr\xFC\xDF"
                                                "e\r\n; \x80 \x81 \xE4\n")
                                         << QByteArray(
                                                "; Gr\xC3\xBC\xC3\x9F"
                                                "e\n; \xE2\x82\xAC \xC2\x81 \xC3\xA4\n")
                                         << true;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFSTART:  HALT\n") << QByteArray("START:  HALT\n")
                                         << false;
        QTest::newRow("second byte order mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n") << QByteArray("\xEF\xBB\xBFx\n") << false;
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEH\0A\0\n\0", 8) << QByteArray("\xC3\xBF\xC3\xBEH\0A\0\n\0\n", 11)
                                << true;
    }
    void OpenAndSaveKeepEveryCharacter()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        QFETCH(bool, told);
        const QString path = PathOf(QStringLiteral("prog.asm"));
        Write(path, file);
        Open(path);
        QVERIFY(!Editor().Modified());
        QCOMPARE(m_dialogs->Messages.size(), told ? 1 : 0);
        if (told) QVERIFY(m_dialogs->Messages.first().contains(QStringLiteral("UTF-8")));
        QTest::keyClick(Editor().InputWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Contents(path), saved);
        QCOMPARE(m_dialogs->Messages.size(), told ? 1 : 0);
    }

    // A UTF-16 file is read as before, byte for byte, but the one message says what it is and
    // what to do, instead of the Windows-1252 notice.
    void AUtf16SourceIsNamedInTheOneMessage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("mark FF FE") << QByteArray("\xFF\xFEH\0A\0L\0T\0\n\0", 12);
        QTest::newRow("mark FE FF") << QByteArray("\xFE\xFF\0H\0A\0L\0T\0\n", 12);
        QTest::newRow("no mark, NUL second") << QByteArray("H\0A\0L\0T\0\n\0", 10);
        QTest::newRow("no mark, NUL first") << QByteArray("\0H\0A\0L\0T\0\n", 10);
    }
    void AUtf16SourceIsNamedInTheOneMessage()
    {
        QFETCH(QByteArray, file);
        const QString path = PathOf(QStringLiteral("unicode.asm"));
        Write(path, file);
        Open(path);
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QCOMPARE(m_dialogs->Messages.first(), path + QStringLiteral(": ") + Utf16SourceNotice);
        QCOMPARE(Editor().Lines(), ReadSource(path).Lines);
    }

    void AByteOrderMarkIsNoPartOfTheFirstLabel()
    {
        const QString path = PathOf(QStringLiteral("bom.asm"));
        Write(path, "\xEF\xBB\xBFSTART:  MOVI R1, 1\n        BR START\n");
        Open(path);
        Run("MenuAssemble");
        QCOMPARE(ListEntries(), QStringList());
        QVERIFY(Item("Emulator1")->isEnabled());
    }

    // Open takes regular files below the limit only: a FIFO nobody writes to would block
    // the window for good, a device without end fill the memory. Every refusal is German,
    // names the path and keeps the text.
    void OpenRefusesWhatIsNoSourceFile_data()
    {
        QTest::addColumn<QString>("name");  // in the test's folder, or an absolute path
        QTest::addColumn<QString>("message");
        QTest::newRow("FIFO") << "fifo.asm"
                              << "ist keine gewöhnliche Datei";
        QTest::newRow("device") << "/dev/zero"
                                << "ist keine gewöhnliche Datei";
        QTest::newRow("above the limit") << "huge.asm"
                                         << "Die Datei ist größer als 64 MiB";
        QTest::newRow("folder") << "folder.asm"
                                << "Ist ein Verzeichnis";
        QTest::newRow("missing") << "missing.asm"
                                 << "Datei oder Verzeichnis nicht gefunden";
    }
    void OpenRefusesWhatIsNoSourceFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(::mkfifo(folder.filePath(QStringLiteral("fifo.asm")).toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(QDir().mkdir(folder.filePath(QStringLiteral("folder.asm"))));
        QFile huge(folder.filePath(QStringLiteral("huge.asm")));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(MaxSourceBytes + 1));  // sparse: no disk used
        huge.close();
        Type(QStringLiteral("HALT"));
        m_dialogs->Answers = {Answer::No};
        const QString path = name.startsWith(u'/') ? name : folder.filePath(name);
        Open(path);
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY2(m_dialogs->Messages.first().startsWith(path + QStringLiteral(": ") + message),
                 qPrintable(m_dialogs->Messages.first()));
        QCOMPARE(Editor().Lines(), QStringList{QStringLiteral("HALT")});
        QCOMPARE(Window().windowTitle(), QStringLiteral("R5-ADO (NoName.asm)"));
    }

    // The simulation RAM file goes to the current folder under a fixed name: a source of that
    // name is refused as its target and keeps its bytes.
    void TheSimulationRamFileNeverReplacesItsSource()
    {
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_folder.path()));
        const QString path = PathOf(QStringLiteral("democom.ram"));
        Write(path, "        HALT\n");
        Open(path);
        m_workbench->Options.simuram = true;
        Run("MenuAssemble");
        QDir::setCurrent(previous);
        QCOMPARE(m_dialogs->Messages.size(), 1);
        QVERIFY2(m_dialogs->Messages.first().contains(QStringLiteral("ist die Quelldatei")),
                 qPrintable(m_dialogs->Messages.first()));
        QCOMPARE(Contents(path), QByteArray("        HALT\n"));
    }

    // No file can be made beside it, so the file itself is written, in place.
    void AWritableFileInAFolderWithoutWriteAccessIsSaved()
    {
        if (::geteuid() == 0) QSKIP("root may write into every folder");
        const QString folder = PathOf(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/prog.asm");
        Write(path, "old\n");
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        Open(path);
        Editor().SetCaret(1, 1);
        Type(QStringLiteral("new "));
        Run("Save1");
        const QStringList messages = m_dialogs->Messages;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(messages, QStringList());
        QCOMPARE(Contents(path), QByteArray("new old\n"));
        QVERIFY(!Editor().Modified());
    }
};

QTEST_MAIN(FileSafetyTest)
#include "FileSafetyTest.moc"
