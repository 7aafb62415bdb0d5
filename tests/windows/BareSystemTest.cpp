// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"
#include "app/GermanTexts.h"
#include "app/HelpWindow.h"
#include "app/ImageList.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

// What a student sees on a system that has only what the package depends on: CI runs this
// in a minimal Debian root, and ctest on the build machine. No icon theme, no recommends.
class BareSystemTest : public QObject {
    Q_OBJECT

private slots:
    void StandardButtonsAreGerman()
    {
        QVERIFY2(UseGermanStandardTexts(*qApp), "Qt's or QScintilla's German catalogue is missing");
        QMessageBox box(QMessageBox::Question, QStringLiteral("R5-ADO"), QStringLiteral("Änderungen speichern?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    // A theme that does not exist stands for a desktop without any: every picture must
    // still be there, at both sizes the tool bar asks for.
    void PicturesNeedNoIconTheme()
    {
        QIcon::setThemeName(QStringLiteral("q5-no-such-theme"));
        for (int i = 0; i < ImageCount; ++i) {
            const QIcon icon = ImageIcon(Image(i));
            QVERIFY2(!icon.pixmap(ImageSize).isNull(), qPrintable(QString::number(i)));
            QVERIFY2(!icon.pixmap(2 * ImageSize).isNull(), qPrintable(QString::number(i)));
        }
    }

    // Hilfe → "Anleitung" needs neither a browser nor /usr/share/doc.
    void HelpShowsTheManualWithItsContents()
    {
        ScriptedDialogs dialogs;
        HelpWindow help(dialogs);
        help.ShowInFront();
        QVERIFY(help.findChild<QTextBrowser*>(QStringLiteral("Manual"))
                    ->toPlainText()
                    .contains(QStringLiteral("Erste Schritte")));
        QVERIFY(help.findChild<QTreeWidget*>(QStringLiteral("Contents"))->topLevelItemCount() >= 15);
        QVERIFY(help.Find(QStringLiteral("Haltepunkte")));
        QVERIFY(dialogs.Documents.isEmpty());
    }
};

QTEST_MAIN(BareSystemTest)
#include "BareSystemTest.moc"
