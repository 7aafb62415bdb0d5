// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpWindow.h"
#include "WorkbenchFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

// Hilfe → "Anleitung": the manual built into the program, with contents, links and search.
class HelpWindowTest : public QObject, WorkbenchFixture {
    Q_OBJECT

    HelpWindow* Help() { return Window().findChild<HelpWindow*>(QStringLiteral("HelpForm")); }
    QTextBrowser* Manual() { return Help()->findChild<QTextBrowser*>(QStringLiteral("Manual")); }
    QTreeWidget* Contents() { return Help()->findChild<QTreeWidget*>(QStringLiteral("Contents")); }
    QTreeWidgetItem* Chapter(const QString& title)
    {
        const auto found = Contents()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

private slots:
    void init()
    {
        StartWorkbench();
        Run("MenuHelp");
    }
    void cleanup() { StopWorkbench(); }

    void OpensTheBuiltInManualOnce()
    {
        QVERIFY(Help() && Help()->isVisible());
        QVERIFY(Manual()->toPlainText().contains(QStringLiteral("Erste Schritte")));
        // The pictures come with it.
        for (const char* picture :
             {"images/main-window.png", "images/emulator-window.png", "images/history.png", "images/hint-window.png"})
            QVERIFY2(!Manual()->loadResource(QTextDocument::ImageResource, QUrl(QLatin1String(picture))).isNull(),
                     picture);
        Run("MenuHelp");
        QCOMPARE(Window().findChildren<HelpWindow*>().size(), 1);
        // Nothing went to the desktop: the manual shows without a browser.
        QVERIFY(m_dialogs->Documents.isEmpty());
        QVERIFY(m_dialogs->Messages.isEmpty());
    }

    // Chapters with their sections, the manual's own list and title left out; a click
    // brings the heading to the top of the view.
    void ContentsLeadToTheirSection()
    {
        QVERIFY(!Chapter(QStringLiteral("Inhalt")));
        QTreeWidgetItem* chapter = Chapter(QStringLiteral("11. Das Emulatorfenster"));
        QVERIFY(chapter && !chapter->parent());
        QVERIFY(Chapter(QStringLiteral("Verlauf")) && Chapter(QStringLiteral("Verlauf"))->parent() == chapter);
        QVERIFY(Contents()->topLevelItemCount() >= 15);

        emit Contents()->itemClicked(chapter, 0);
        QVERIFY(Manual()->verticalScrollBar()->value() > 0);
        QCOMPARE(Manual()->textCursor().block().text().simplified(), chapter->text(0));
    }

    void LinksInsideStayOutsideGoToTheDesktop()
    {
        emit Manual()->anchorClicked(QUrl(QStringLiteral("#befehle")));
        QVERIFY(Manual()->verticalScrollBar()->value() > 0);
        QVERIFY(m_dialogs->Documents.isEmpty());

        const QUrl web(QStringLiteral("https://example.org/q5"));
        emit Manual()->anchorClicked(web);
        QCOMPARE(m_dialogs->Documents, QList<QUrl>{web});
        QVERIFY(Manual()->toPlainText().contains(QStringLiteral("Erste Schritte")));
    }

    void SearchFindsWrapsAndSaysWhenNothing()
    {
        QVERIFY(Help()->Find(QStringLiteral("Watchpoints")));
        const int first = Manual()->textCursor().selectionStart();
        QCOMPARE(Manual()->textCursor().selectedText(), QStringLiteral("Watchpoints"));
        // Searching on goes round the end of the manual back to the first place.
        int position = -1;
        for (int i = 0; i < 200 && position != first; ++i) {
            QVERIFY(Help()->Find(QStringLiteral("Watchpoints")));
            position = Manual()->textCursor().selectionStart();
        }
        QCOMPARE(position, first);

        auto* search = Help()->findChild<QLineEdit*>(QStringLiteral("SearchText"));
        search->setText(QStringLiteral("kein Wort der Anleitung xyzzy"));
        QCOMPARE(Help()->findChild<QLabel*>(QStringLiteral("SearchResult"))->text(), QStringLiteral("Nicht gefunden"));
    }

    // Run from the build folder, the browser gets the source tree's copy.
    void OpenInBrowserHandsTheInstalledCopyToTheDesktop()
    {
        Help()->findChild<QPushButton*>(QStringLiteral("OpenInBrowser"))->click();
        QCOMPARE(m_dialogs->Documents.size(), 1);
        QVERIFY(m_dialogs->Documents.first().isLocalFile());
        QVERIFY(QFileInfo(m_dialogs->Documents.first().toLocalFile()).isFile());
        QVERIFY(m_dialogs->Messages.isEmpty());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
