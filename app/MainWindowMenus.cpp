// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImageList.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace q5;

// The menu bar and the tool bar. The tool buttons share their menu item's action, so a
// button and its item can never disagree about being enabled.

namespace {

// Builds the window's menus and tool bar around QActions that a menu entry and a tool button can
// both show. MenuItem makes an action and connects it to its handler, Decorate adds icon, shortcut
// and tooltip, and ToolButton puts an existing action on the bar. CreateMenus therefore has to run
// before CreateToolBar, and the editor Memo1 has to exist before CreateMenus, which attaches the
// edit actions to it. Other methods of the window later switch some actions on and off, and
// SaveWhereItBelongs even reads the state of Save1 to choose between Save and SaveAs.
constexpr int ToolBarHeight = 24;

QMenu* Menu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // QMenu does not show its actions' tooltips by default; without this the hints would appear on
    // the tool bar alone.
    menu->setToolTipsVisible(true);
    return menu;
}

void Decorate(QAction* action, Image image, const QKeySequence& shortcut = {}, const QString& hint = {})
{
    action->setIcon(ImageIcon(image));
    // With the default, empty key sequence the action has no shortcut.
    action->setShortcut(shortcut);
    // Without a hint the caption serves, less its mnemonic mark: "Speichern &unter" gives
    // "Speichern unter". text() returns a copy, so the caption itself keeps the mark.
    action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&')) : hint);
}

}  // namespace

// The menu owns the action; the caller keeps the pointer to enable it or to put it on the tool
// bar.
QAction* MainWindow::MenuItem(QMenu* menu, const char* name, const QString& caption, void (MainWindow::*handler)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // The signal carries a checked flag; the handlers take no argument, and Qt drops it.
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::CreateMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file1 = Menu(bar, "File1", QStringLiteral("&Datei"));
    Neu = MenuItem(file1, "Neu", QStringLiteral("&Neu"), &MainWindow::NeuClick);
    Decorate(Neu, Image::New, QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Neue Datei"));
    Load1 = MenuItem(file1, "Load1", QStringLiteral("&Öffnen"), &MainWindow::Load1Click);
    Decorate(Load1, Image::Open, QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Datei öffnen"));
    OpenExample = MenuItem(file1, "OpenExample", QStringLiteral("&Beispiel öffnen…"), &MainWindow::OpenExampleClick);
    OpenExample->setToolTip(QStringLiteral("Ein mitgeliefertes Beispielprogramm öffnen"));
    Save1 = MenuItem(file1, "Save1", QStringLiteral("&Speichern"), &MainWindow::Save1Click);
    Decorate(Save1, Image::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Disabled means that the text has no file of its own yet: SaveWhereItBelongs then asks for a
    // name through SaveAs. Enabling it without a file would make Save write to the placeholder
    // name.
    Save1->setEnabled(false);
    Saveas1 = MenuItem(file1, "Saveas1", QStringLiteral("Speichern &unter"), &MainWindow::Saveas1Click);
    Decorate(Saveas1, Image::SaveAs);
    file1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Print1 = MenuItem(file1, "Print1", QStringLiteral("&Drucken"), &MainWindow::Print1Click);
    Decorate(Print1, Image::Print);
    Exit1 = MenuItem(file1, "Exit1", QStringLiteral("&Beenden"), &MainWindow::Exit1Click);
    Decorate(Exit1, Image::Exit);

    QMenu* edit1 = Menu(bar, "Edit1", QStringLiteral("&Bearbeiten"));
    Cut1 = MenuItem(edit1, "Cut1", QStringLiteral("&Ausschneiden"), &MainWindow::Cut1Click);
    Decorate(Cut1, Image::Cut, QKeySequence(Qt::CTRL | Qt::Key_X), QStringLiteral("Auswahl ausschneiden"));
    Copy1 = MenuItem(edit1, "Copy1", QStringLiteral("&Kopieren"), &MainWindow::Copy1Click);
    Decorate(Copy1, Image::Copy, QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("Auswahl kopieren"));
    Paste1 = MenuItem(edit1, "Paste1", QStringLiteral("&Einfügen"), &MainWindow::Paste1Click);
    Decorate(Paste1, Image::Paste, QKeySequence(Qt::CTRL | Qt::Key_V), QStringLiteral("Aus Zwischenablage einfügen"));
    Delete1 = MenuItem(edit1, "Delete1", QStringLiteral("&Löschen"), &MainWindow::Delete1Click);
    Decorate(Delete1, Image::Delete, QKeySequence(Qt::Key_Delete));
    edit1->addSeparator()->setObjectName(QStringLiteral("MenuItem7"));
    Undo1 = MenuItem(edit1, "Undo1", QStringLiteral("&Zurücknehmen"), &MainWindow::Undo1Click);
    Decorate(Undo1, Image::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // A disabled action ignores its shortcut as well, so Ctrl+Z does nothing until this is
    // enabled.
    Undo1->setEnabled(false);
    Redo1 = MenuItem(edit1, "Redo1", QStringLiteral("Wieder&holen"), &MainWindow::Redo1Click);
    Decorate(Redo1, Image::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Redo1->setEnabled(false);
    // The six edit actions must all exist by now, as the call goes through their pointers.
    BindEditKeysToTheEditor();
    edit1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Find1 = MenuItem(edit1, "Find1", QStringLiteral("&Suchen"), &MainWindow::Find1Click);
    Decorate(Find1, Image::Find, QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNext = MenuItem(edit1, "FindNext", QStringLiteral("&Weitersuchen"), &MainWindow::FindNextClick);
    Decorate(FindNext, Image::Find, QKeySequence(Qt::Key_F3));
    edit1->addSeparator()->setObjectName(QStringLiteral("MenuItem5"));
    Optionen1 = MenuItem(edit1, "Optionen1", QStringLiteral("&Optionen"), &MainWindow::Optionen1Click);
    Decorate(Optionen1, Image::Options);

    QMenu* menuItem1 = Menu(bar, "MenuItem1", QStringLiteral("&Werkzeuge"));
    MenuAssemble = MenuItem(menuItem1, "MenuAssemble", QStringLiteral("&Assemblieren"), &MainWindow::MenuAssembleClick);
    Decorate(MenuAssemble, Image::Assemble, {}, QStringLiteral("Datei assemblieren"));
    Emulator1 = MenuItem(menuItem1, "Emulator1", QStringLiteral("&Emulator starten"), &MainWindow::Emulator1Click);
    Decorate(Emulator1, Image::Emulator, {}, QStringLiteral("Emulator starten"));
    // ForgetAssembly and OpenFile ask for this state again, so that the emulator is not offered
    // for a text that has not been assembled.
    Emulator1->setEnabled(false);
    MenuTests = MenuItem(menuItem1, "MenuTests", QStringLiteral("&Tests…"), &MainWindow::MenuTestsClick);

    QMenu* menuItem3 = Menu(bar, "MenuItem3", QStringLiteral("&Hilfe"));
    MenuHelp = MenuItem(menuItem3, "MenuHelp", QStringLiteral("&Anleitung"), &MainWindow::MenuHelpClick);
    Decorate(MenuHelp, Image::Manual);
    menuItem3->addSeparator()->setObjectName(QStringLiteral("MenuItem4"));
    MenuInfo = MenuItem(menuItem3, "MenuInfo", QStringLiteral("&Info"), &MainWindow::MenuInfoClick);
    Decorate(MenuInfo, Image::Info);
}

void MainWindow::BindEditKeysToTheEditor()
{
    // These keys change or take the text at the caret, so they act only while the editor and
    // its caret have the keyboard; elsewhere the focused control keeps its own meaning of them.
    // The menu items act on the editor wherever the focus is.
    for (QAction* item : {Cut1, Copy1, Paste1, Delete1, Undo1, Redo1}) {
        // The default context would let the shortcut fire wherever the focus is in the window, so
        // Ctrl+V or Delete would change the source while another control is in use.
        item->setShortcutContext(Qt::WidgetShortcut);
        // A widget shortcut fires only while a widget holding the action has the focus. That is
        // the inner Scintilla widget, since SourceEditor merely passes the focus on to it.
        // addAction does not take ownership; the menu keeps the action.
        Memo1->InputWidget()->addAction(item);
    }
}

QToolButton* MainWindow::ToolButton(QAction* action, const char* name)
{
    ToolBar1->addAction(action);
    // The bar creates the button itself when the action is added, so it can be looked up only
    // afterwards. Naming the button separately leaves the action's own name as the menu set it.
    auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action));
    button->setObjectName(QLatin1String(name));
    return button;
}

void MainWindow::CreateToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(ImageSize, ImageSize));
    ToolBar1->setFixedHeight(ToolBarHeight);
    // Together with the context menu policy below, this keeps the user from hiding the bar:
    // QMainWindow's own context menu would list tool bars and dock windows to switch on and off.
    ToolBar1->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    ToolButton(Neu, "NeuButton");
    ToolButton(Load1, "OpenButton");
    // Saving needs an action of its own here: Save1 is disabled while the text has no file, but
    // this button stays usable and then leads to SaveAs by way of SaveWhereItBelongs.
    m_saveButtonAction = new QAction(ImageIcon(Image::Save), QStringLiteral("Speichern"), this);
    m_saveButtonAction->setToolTip(QStringLiteral("Datei speichern"));
    connect(m_saveButtonAction, &QAction::triggered, this, &MainWindow::SaveButtonClick);
    ToolButton(m_saveButtonAction, "SaveButton");
    ToolBar1->addSeparator();
    ToolButton(Cut1, "CutButton");
    ToolButton(Copy1, "CopyButton");
    ToolButton(Paste1, "PasteButton");
    ToolBar1->addSeparator();
    ToolButton(MenuAssemble, "AssembleButton");
    ToolButton(Emulator1, "EmulateButton");
}
