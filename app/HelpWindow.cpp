// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpWindow.h"

#include "app/ManualLocation.h"
#include "dialogs/UserDialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows the built-in manual in a text browser, with a tree of its headings beside it and a search
// bar above. The constructor loads the manual before it fills the tree, because the entries hold
// text positions in the loaded document. Links either move within the manual or go to the desktop
// through m_dialogs. Tree and search share the browser's text cursor: a search goes on from where
// the last match or chosen section left it.
const QUrl BuiltInManual(QStringLiteral("qrc:/manual/index.html"));
constexpr int BlockPosition = Qt::UserRole;

}  // namespace

HelpWindow::HelpWindow(UserDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Anleitung"));
    resize(1120, 760);

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setHeaderLabel(QStringLiteral("Inhalt"));
    m_manual = new QTextBrowser;
    m_manual->setObjectName(QStringLiteral("Manual"));
    // Links inside the manual move within it; every other one goes to the desktop.
    m_manual->setOpenLinks(false);
    auto* splitter = new QSplitter;
    splitter->addWidget(m_contents);
    splitter->addWidget(m_manual);
    // Index 1 is the manual, which takes the width gained when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 870});

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("SearchText"));
    m_search->setPlaceholderText(QStringLiteral("Suchen"));
    m_search->setClearButtonEnabled(true);
    auto* next = new QPushButton(QStringLiteral("&Weiter"));
    next->setObjectName(QStringLiteral("FindNext"));
    auto* previous = new QPushButton(QStringLiteral("&Zurück"));
    previous->setObjectName(QStringLiteral("FindPrevious"));
    m_searchResult = new QLabel;
    m_searchResult->setObjectName(QStringLiteral("SearchResult"));
    auto* browser = new QPushButton(QStringLiteral("Im &Browser öffnen"));
    browser->setObjectName(QStringLiteral("OpenInBrowser"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Suchen:")));
    bar->addWidget(m_search, 1);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(m_searchResult, 1);
    bar->addWidget(browser);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::ShowSection);
    // Clicks serve the mouse and activation the keyboard; where one click raises both signals, the
    // same section is merely shown twice.
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::ShowSection);
    connect(m_manual, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Find(m_search->text()); });
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::SearchChanged);
    connect(next, &QPushButton::clicked, this, [this] { Find(m_search->text()); });
    connect(previous, &QPushButton::clicked, this, [this] { Find(m_search->text(), true); });
    connect(browser, &QPushButton::clicked, this, &HelpWindow::OpenInBrowser);

    m_manual->setSource(BuiltInManual);
    FillContents();
}

void HelpWindow::ShowInFront()
{
    show();
    // An already visible window is left by show where it is, perhaps behind others.
    raise();
    activateWindow();
}

void HelpWindow::ShowAnchor(const QString& anchor) { m_manual->scrollToAnchor(anchor); }

// The manual's chapters (h2) and their sections (h3); its own table of contents and the
// title are left out, the tree is the table of contents.
void HelpWindow::FillContents()
{
    m_contents->clear();
    QTreeWidgetItem* chapter = nullptr;
    for (QTextBlock block = m_manual->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString title = block.text().simplified();
        // Ordinary paragraphs have heading level 0, so this test drops them as well.
        if ((level != 2 && level != 3) || title == QLatin1String("Inhalt")) continue;
        QTreeWidgetItem* item = nullptr;
        // A section with no chapter before it goes to the top level and serves as the chapter for
        // what follows: h3 A, h3 B, h2 C gives A with B below it, then C.
        if (level == 2 || !chapter) {
            item = new QTreeWidgetItem(m_contents, {title});
            chapter = item;
        } else {
            item = new QTreeWidgetItem(chapter, {title});
        }
        item->setData(0, BlockPosition, block.position());
    }
}

void HelpWindow::ShowSection(QTreeWidgetItem* item)
{
    if (!item) return;
    const QTextBlock block = m_manual->document()->findBlock(item->data(0, BlockPosition).toInt());
    QTextCursor cursor(block);
    // Set before the scroll bar, since moving the cursor may scroll the view by itself. It also
    // makes the next search start at this heading.
    m_manual->setTextCursor(cursor);
    // The heading at the top of the view, not merely somewhere in it.
    const QRectF place = m_manual->document()->documentLayout()->blockBoundingRect(block);
    // The scroll bar limits the value to its range, so a heading near the manual's end can stand
    // lower than the top.
    m_manual->verticalScrollBar()->setValue(int(place.top()));
}

void HelpWindow::FollowLink(const QUrl& url)
{
    const bool inManual = url.isRelative() || url.scheme() == QLatin1String("qrc");
    if (!inManual) {
        if (!m_dialogs.OpenDocument(url))
            m_dialogs.Tell(this, QStringLiteral("Der Verweis konnte nicht geöffnet werden: ") + url.toString(),
                           MessageIcon::Error);
        return;
    }
    // A link such as "#x" has a fragment and no path, so it only scrolls. One with a path is
    // resolved against the current page: "b.html" on qrc:/manual/index.html becomes
    // qrc:/manual/b.html.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment())
        m_manual->scrollToAnchor(url.fragment());
    else
        m_manual->setSource(m_manual->source().resolved(url));
}

void HelpWindow::OpenInBrowser()
{
    const QUrl url = ManualUrl(QCoreApplication::applicationDirPath(), BuiltManualPlaces());
    // A missing file is known here; whether a browser took the address, the desktop cannot
    // always tell.
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile()) {
        m_dialogs.Tell(this, QStringLiteral("Die Anleitung ist nicht installiert: ") + url.toLocalFile(),
                       MessageIcon::Error);
        return;
    }
    if (!m_dialogs.OpenDocument(url))
        m_dialogs.Tell(this, QStringLiteral("Die Anleitung konnte nicht geöffnet werden: ") + url.toString(),
                       MessageIcon::Error);
}

bool HelpWindow::Find(const QString& text, bool backwards)
{
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // Searches from the text cursor and selects the match, so the same call again finds the next
    // one; a miss leaves the cursor in place.
    bool found = m_manual->find(text, flags);
    if (!found) {
        // Wraps round once, from the opposite end, so a sole match is found again on each call. If
        // this fails too, the text does not occur, and the cursor stays at that end.
        QTextCursor cursor(m_manual->document());
        cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        m_manual->setTextCursor(cursor);
        found = m_manual->find(text, flags);
    }
    m_searchResult->setText(found ? QString() : QStringLiteral("Nicht gefunden"));
    return found;
}

void HelpWindow::SearchChanged()
{
    // Find returns early on an empty text without touching the label, so an old "not found" has to
    // go here.
    m_searchResult->clear();
    // Typing on searches again from where the current place starts, as browsers do.
    QTextCursor cursor = m_manual->textCursor();
    // With "re" selected at 10 to 12, typing "reg" searches from 10 and can extend the same match;
    // from 12 it would skip to a later one.
    cursor.setPosition(cursor.selectionStart());
    m_manual->setTextCursor(cursor);
    if (!m_search->text().isEmpty()) Find(m_search->text());
}
