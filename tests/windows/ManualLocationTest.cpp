// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ManualLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Which manual the Help menu opens, for a program installed, run from its build folder, or
// pointed at a web address. Paths in the table are relative to a scratch folder that stands
// for the file system; the program lives in prefix/bin.
class ManualLocationTest : public QObject {
    Q_OBJECT

    static constexpr const char* FromProgram = "../share/doc/q5-workbench/index.html";

private slots:
    void ManualUrl_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("configured");  // a path in the scratch folder, or a web address
        QTest::addColumn<QString>("expected");

        const QString installed = QStringLiteral("prefix/share/doc/q5-workbench/index.html");
        const QString configured = QStringLiteral("usr/local/share/doc/q5-workbench/index.html");
        const QString source = QStringLiteral("src/docs/index.html");
        const QString web = QStringLiteral("https://example.org/q5/anleitung.html");

        // Built for /usr/local, installed under another prefix: the configured place is empty.
        QTest::newRow("installed elsewhere")
            << QStringList{installed, source} << QStringList{} << configured << installed;
        QTest::newRow("beside the program first")
            << QStringList{installed, configured, source} << QStringList{} << configured << installed;
        QTest::newRow("configured file") << QStringList{configured, source} << QStringList{} << configured
                                         << configured;
        QTest::newRow("web address") << QStringList{source} << QStringList{} << web << web;
        QTest::newRow("build folder") << QStringList{source} << QStringList{} << configured << source;
        QTest::newRow("a folder is no manual") << QStringList{source} << QStringList{installed} << configured << source;
        QTest::newRow("nowhere") << QStringList{} << QStringList{} << configured << configured;
    }

    void ManualUrl()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, configured);
        QFETCH(QString, expected);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const auto place = [&](const QString& relative) {
            return relative.startsWith(QLatin1String("https:")) ? QUrl(relative)
                                                                : QUrl::fromLocalFile(root.filePath(relative));
        };
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("prefix/bin")));
        for (const QString& folder : folders) QVERIFY(QDir(root.path()).mkpath(folder));
        for (const QString& file : files) {
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(file)).path()));
            QFile manual(root.filePath(file));
            QVERIFY(manual.open(QIODevice::WriteOnly));
        }

        const ManualPlaces places{QString::fromLatin1(FromProgram), place(configured),
                                  root.filePath(QStringLiteral("src/docs/index.html"))};
        QCOMPARE(::ManualUrl(root.filePath(QStringLiteral("prefix/bin")), places), place(expected));
    }
};

QTEST_GUILESS_MAIN(ManualLocationTest)
#include "ManualLocationTest.moc"
