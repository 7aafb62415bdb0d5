// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SourceEditor.h"
#include "emulator/EmulatorRun.h"
#include "emulator/EmulatorView.h"
#include "emulator/MemoryMap.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BreakpointListDialog;
class EditorAssistant;
class FindDialog;
class QAction;
class TestsPanel;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace q5 {
struct Assembler;
struct ErrorEntry;
struct OptionSet;
struct RecoveryCopy;
struct SubmissionResult;
class OrphanedSession;
class RecoverySession;
}  // namespace q5

class EmulatorCase;
struct UserDialogs;

// The windows the main window opens; created after it, so they are handed in later.
struct CompanionWindows {
    QWidget* Options = nullptr;
    QWidget* Emulator = nullptr;
    QWidget* Info = nullptr;
};

// The main window: the source editor with its menus, tool bar, error list and status bar.
class MainWindow : public QMainWindow, public q5::SourceLineMarks {
    Q_OBJECT
public:
    MainWindow(q5::Assembler& assembler, q5::OptionSet& options, UserDialogs& dialogs);
    ~MainWindow() override;

    void SetCompanions(const CompanionWindows& companions);
    void SetEmulatorRun(q5::EmulatorRun* run);
    // How the tests panel opens the emulator window on a case.
    void SetCaseOpener(std::function<bool(EmulatorCase&)> opener);
    bool OpenFile(const QString& path);  // Open without its dialog and question
    // At start: what runs that ended without saving left in the recovery folder, offered
    // back one by one (MainWindowRecovery.cpp).
    void OfferRecoveredWork();

    // The emulator marks source lines and reads the breakpoint the user clicked.
    void SetActiveLine(int line) override;
    void ResetActiveLine() override;
    int ActiveLine() const { return m_activeLine; }
    void SetHistoryLine(int line) override;
    void ResetHistoryLine() override;
    int HistoryLine() const { return m_historyLine; }
    int BreakpointLine() const { return m_breakpointLine; }
    // The further breakpoint lines: marks in the editor's gutter, so they move with their
    // lines while the text is edited; New and Open clear them.
    std::vector<int> ExtraBreakpointLines() const;
    // While the emulator window is open the text must not change under the loaded program.
    void EmulatorWindowOpened();
    void EmulatorWindowClosed();
    void SetStatusText(const QString& text);
    // The manual in its window, at the section of this anchor (a hint's "Erklärung").
    void ShowManualSection(const QString& anchor);
    // The squiggles follow the assembler options at once.
    void OptionsChanged();

    SourceEditor* Editor() const { return Memo1; }

signals:
    void ProgramEnds();
    void BreakpointLineChanged(int line);  // q5::NoEditorLine: none
    void ExtraBreakpointsChanged(const std::vector<int>& lines);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateLayout();
    void CreateMenus();
    void CreateToolBar();
    void BindEditKeysToTheEditor();
    QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, void (MainWindow::*handler)());
    QToolButton* ToolButton(QAction* action, const char* name);

    // Handlers, named after their component and event.
    void FormCreate();
    bool FormCloseQuery();
    void NeuClick();
    void Load1Click();
    void OpenExampleClick();
    void Save1Click();
    void Saveas1Click();
    void SaveButtonClick();
    void Print1Click();
    void Exit1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void Undo1Click();
    void Redo1Click();
    void Find1Click();
    void FindNextClick();
    void FinderFind();
    void Optionen1Click();
    void MenuAssembleClick();
    void Emulator1Click();
    void MenuTestsClick();
    void MenuHelpClick();
    void MenuInfoClick();
    void ListBox1SelectionChange();
    void Memo1OnChange();
    void Memo1MouseDown(int line);
    std::optional<QColor> GetLineColor(int line) const;

    // Further breakpoints (MainWindowBreakpoints.cpp).
    void Memo1ControlMouseDown(int line);
    void FillGutterMenu(QMenu& menu, int line);
    void SetExtraBreakpoints(const std::vector<int>& lines);
    void ToggleExtraBreakpoint(int line);
    void RemoveExtraBreakpoint(int line);
    void ShowBreakpointList();
    void FillBreakpointList();

    // Find.
    void TellNotFound();
    void GiveTheEditorTheKeyboard();

    // File commands.
    bool Save();
    bool SaveAs();
    bool SaveWhereItBelongs();
    bool SaveChangesFirst();
    bool TextFitsOpen(const QString& path);  // false, and the user is told, for a line Open refuses
    QString WriteSource(const QString& path);
    bool RefuseLongLines(const QString& path, const QStringList& lines);
    void TellInsertionRefused(int line, qsizetype length);
    void ForgetAssembly();

    // Recovery copies of the unsaved text (MainWindowRecovery.cpp).
    void KeepRecoveryCopy();
    void DropRecoveryCopy();
    void OfferSaveBackup(q5::OrphanedSession& orphan);
    bool OfferRecoveryCopy(q5::OrphanedSession& orphan);
    void RestoreCopy(const q5::RecoveryCopy& copy);

    // The tests panel (MainWindowTests.cpp): its assembly errors in the error list.
    void ShowTestAssemblyErrors(const q5::SubmissionResult& result);

    // Error display.
    void ClearErrors();
    void ReportError(const q5::ErrorEntry& entry);
    void ShowErrorList(bool on);

    void UpdateTitle();
    // Whether the last assembly and the text since allow the emulator to run; the command
    // waits while the emulator window is open, which may have seen an assembly of its own.
    void SetEmulatorEnabled(bool on);
    void ShowEmulatorCommand();

    q5::Assembler& m_assembler;
    q5::OptionSet& m_options;
    UserDialogs& m_dialogs;
    CompanionWindows m_companions;
    q5::EmulatorRun m_noRun;
    q5::EmulatorRun* m_emulatorRun = &m_noRun;
    std::vector<int> m_errorMarkers;  // marker handles; entry k of ListBox1 owns the k-th
    // The emulator's own sentinel, since the breakpoint line goes to the machine as it is.
    int m_activeLine = q5::NoEditorLine;
    int m_historyLine = q5::NoEditorLine;  // the chosen history row's line
    int m_breakpointLine = q5::NoEditorLine;
    bool m_programReady = false;  // a clean assembly of the text as it stands
    bool m_emulatorWindowOpen = false;
    QString m_openDirectory;  // where the file dialogs start: the folder of the last file opened or saved
    EditorAssistant* m_assistant = nullptr;            // colours, squiggles, tips while typing
    BreakpointListDialog* m_breakpointList = nullptr;  // "Alle Haltepunkte...", made when first asked for
    TestsPanel* m_testsPanel = nullptr;                // "Tests…", made when first asked for
    QString m_testsDirectory;                          // the folder of the last test file chosen
    std::function<bool(EmulatorCase&)> m_caseOpener;
    std::unique_ptr<q5::RecoverySession> m_recovery;
    QTimer* m_recoveryTimer = nullptr;  // the copy is written this long after the last change

    // Components, by their designer names; the comments say what the user sees.
    SourceEditor* Memo1 = nullptr;    // the source editor
    QListWidget* ListBox1 = nullptr;  // the error list under the editor
    QSplitter* Splitter1 = nullptr;   // the bar between editor and error list
    QLabel* StatusBar1 = nullptr;     // the status text: "Keine Fehler gefunden!", ...
    QToolBar* ToolBar1 = nullptr;
    FindDialog* Finder = nullptr;              // the "Suchen" dialog
    QAction* Neu = nullptr;                    // Datei: "Neu"
    QAction* Load1 = nullptr;                  // "Öffnen"
    QAction* OpenExample = nullptr;            // "Beispiel öffnen…"
    QAction* Save1 = nullptr;                  // "Speichern"
    QAction* Saveas1 = nullptr;                // "Speichern unter"
    QAction* Print1 = nullptr;                 // "Drucken"
    QAction* Exit1 = nullptr;                  // "Beenden"
    QAction* Cut1 = nullptr;                   // Bearbeiten: "Ausschneiden"
    QAction* Copy1 = nullptr;                  // "Kopieren"
    QAction* Paste1 = nullptr;                 // "Einfügen"
    QAction* Delete1 = nullptr;                // "Löschen"
    QAction* Undo1 = nullptr;                  // "Zurücknehmen"
    QAction* Redo1 = nullptr;                  // "Wiederholen"
    QAction* Find1 = nullptr;                  // "Suchen"
    QAction* FindNext = nullptr;               // "Weitersuchen" (F3)
    QAction* Optionen1 = nullptr;              // "Optionen"
    QAction* MenuAssemble = nullptr;           // Werkzeuge: "Assemblieren"
    QAction* Emulator1 = nullptr;              // "Emulator starten"
    QAction* MenuTests = nullptr;              // "Tests…"
    QAction* MenuHelp = nullptr;               // Hilfe: "Anleitung"
    class HelpWindow* m_helpWindow = nullptr;  // the manual, made when first asked for
    QAction* MenuInfo = nullptr;               // "Info"
    QAction* m_saveButtonAction = nullptr;     // SaveButton runs its own handler, not Save1's
};
