// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
struct UserDialogs;

// Hilfe → "Anleitung": the manual inside the program, from the copy built into it, so it
// shows without a browser and where /usr/share/doc was stripped. Contents from the manual's
// headings, its links, a search, and a button that opens the installed copy in the
// desktop's browser.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(UserDialogs& dialogs, QWidget* parent = nullptr);

    void ShowInFront();
    // Scrolls the manual to the section of this anchor (an id in docs/index.html).
    void ShowAnchor(const QString& anchor);
    // Selects the next (or previous) place of the search text, wrapping at the end; false
    // when the manual has none.
    bool Find(const QString& text, bool backwards = false);

private:
    void FillContents();
    void ShowSection(QTreeWidgetItem* item);
    void FollowLink(const QUrl& url);
    void OpenInBrowser();
    void SearchChanged();

    UserDialogs& m_dialogs;
    QTreeWidget* m_contents = nullptr;
    QTextBrowser* m_manual = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchResult = nullptr;
};
