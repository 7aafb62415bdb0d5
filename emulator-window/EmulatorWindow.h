// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "emulator-window/HistoryBeforeEdits.h"
#include "emulator-window/InstructionHistoryWindow.h"
#include "emulator-window/TimeSlicePump.h"
#include "emulator/ClockSchedule.h"
#include "emulator/EmulatorRun.h"
#include "emulator/EmulatorView.h"
#include "emulator/PumpChain.h"
#include "timeline/RecordingPump.h"
#include "timeline/Timeline.h"

#include <QWidget>

#include <functional>
#include <vector>

class EmulatorCase;
class HintList;
class InstructionHistoryWindow;
class MemoryGrid;
class MessagesWindow;
class MmuGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class RegisterGrid;
class SevenSegmentDisplay;
class TerminalMemo;
class WatchListDialog;

namespace q5 {
struct Machine;
class SymbolTable;
}  // namespace q5

struct UserDialogs;

// The emulator window `Emuform`: the machine's registers, ROM, RAM and MMU in grids, the
// terminal, the seven-segment display and the run controls. It shows what the core
// reports through EmulatorView and drives the core from its handlers; each opening
// starts the machine afresh on the code image of the last assembly.
class EmulatorWindow : public QWidget, public q5::EmulatorView, public q5::EmulatorRun {
    Q_OBJECT
public:
    EmulatorWindow(q5::Machine& machine, const q5::CodeList& code, UserDialogs& dialogs);
    ~EmulatorWindow() override;

    // The main window, whose editor marks source lines, and the messages window.
    void SetEditor(q5::SourceLineMarks* editor);
    void SetMessagesWindow(MessagesWindow* messages);
    // The assembler's symbols, whose labels the history shows at branch targets.
    void SetSymbols(const q5::SymbolTable* symbols);
    void SetSourceLines(std::function<QStringList()> lines);
    // The user clicked a breakpoint line into the read-only editor.
    void SetBreakpointLine(int line);
    void SetExtraBreakpoints(const std::vector<int>& lines);
    // The user emptied the messages window; the machine forgets its lines too.
    void MessagesCleared();
    // Opens the window anew on a test case's machine, until it closes; not while a run lasts.
    bool OpenCase(EmulatorCase& testCase);

    // EmulatorRun: the main window stops a run before the program ends.
    bool Running() const override { return m_runDepth > 0; }
    void Stop() override;

    // EmulatorView: what the core reports.
    void ShowRegister(int row) override;
    void ShowStackPointer() override;
    void ShowEpc() override;
    void RefreshAfterStep(bool followSource) override;
    void ShowCarry() override;
    void ShowPcReset() override;
    void ShowCarryUnknown() override;
    void MarkMoved(q5::MarkKind kind, std::int32_t from, std::int32_t to) override;
    void NoteWrite(q5::Word address, q5::Word value) override;
    void RamCleared() override;
    void ShowMmuRegister(int index) override;
    void SetGridsEditable(bool on) override;
    void PaintDisplay() override;
    void TerminalCleared() override;
    void TerminalLineChanged(int index) override;
    void TerminalLinesDropped(int count) override;
    void TerminalLinesRemoved(int count) override;
    void TerminalRestored() override;
    void ShowInterruptEnabled(bool on) override;
    void SetStepButtonsEnabled(bool on) override;
    void ShowMessagesWindow() override;
    void MessageAdded(const QString& line) override;
    void MessagesRemoved(int oldestCount) override;
    void MessagesRestored() override;
    void ShowMessageBox(const QString& text) override;
    void BringMessagesToFront() override;

signals:
    void Opened();                         // the editor becomes read-only, New, Open and the emulator command off
    void Closed();                         // and back
    void StatusText(const QString& text);  // for the main window's status bar
    void ManualSectionRequested(const QString& anchor);  // a hint's "Erklärung"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RunInProgress;  // counts a Go or step-over run in m_runDepth while it lasts

    void CreateControls();
    void PlaceCarryLabels();

    // Handlers, named after their component and event.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormKeyDown(QKeyEvent* event);
    // F6 to F9's actions while the machine stands still; whether the key did anything.
    bool FunctionKey(int key, Qt::KeyboardModifiers modifiers);
    void RAM_butClick();
    void MMUButClick();
    void Label1Click();
    void AnnimaClick();
    void ROBoxClick();
    void Button2Click();
    void goButClick();
    void Button4Click();
    void Button6Click();
    void BackButClick();
    void BackStopButClick();
    void Button3Click();
    void IntButClick();
    void Button1Click();
    void Timer1Timer();
    void Button5Click();
    void ErrswiClick();
    void TerminalKeyDown(int key);
    void TerminalKeyPress(char32_t character);
    void TerminalMouseDown();
    void HistButClick();
    void HintButClick();

    // After a step, a stop or a back-step: the history shows the new state.
    void HistoryMoved();

    void StopClock();
    // The wait-loop check cannot see the clock, "RO?" or the Interrupt button: told here.
    void TellChecksWhatCanInterrupt();
    // The back buttons: on while the machine stands still and the journal holds a step.
    void UpdateBackButtons();
    // After a hand edit, a point on the timeline: the back buttons may have come on.
    void HandEdited();
    // An input or hand edit now, on the timeline, so that travelling back and forth brings it again.
    void Record(q5::TimelineEventKind kind, q5::Word target = 0, q5::Word value = 0);
    void StepOrRunBegins();      // where "Back to stop" goes back to
    void FirstWritesFromHere();  // the grids' values so far count from the opening
    void SetGridsGoingBack(bool on);
    // To a count on the timeline; the status bar counts the instructions back from `before`.
    void TravelTo(std::uint64_t target, std::uint64_t before);
    // The history's double click: so many instructions back, while the machine stands still.
    void TravelBack(std::uint64_t instructions);
    // "Wer hat das geschrieben?": to the instruction that last wrote the target's value.
    void WhoWroteIt(q5::WatchTarget target);
    // "Rückwärts bis Haltepunkt": to the last breakpoint line or watched access before now.
    void BackToBreakpoint();
    bool HandEditedSince(q5::WatchTarget target, std::uint64_t count) const;
    void ReportBackStep(std::uint64_t before);
    void RunGo();            // Go from the button or F9, with the count in the status bar
    void ReportWatchStop();  // the status bar names the watchpoint that stopped the machine
    void WatchesChanged();   // the grids' backgrounds and the list of watches
    void OpenWatchByAddress();
    void OpenWatchList();

    q5::Machine& m_machine;
    const q5::CodeList& m_code;
    UserDialogs& m_dialogs;
    MessagesWindow* m_messages = nullptr;
    InstructionHistoryWindow* m_history = nullptr;  // made at the first click on "History"
    HintList* m_hints = nullptr;                    // the checks' hints, "Hinweise"
    WatchListDialog* m_watchList = nullptr;         // made at the first "Alle Watchpoints…"
    const q5::SymbolTable* m_symbols = nullptr;
    std::function<QStringList()> m_sourceLines;  // the editor's text, for the history's labels
    TimeSlicePump m_pump;
    HistoryBeforeEdits m_beforeEdits{
        InstructionHistoryWindow::MostRows};  // the history's rows that hand edits took from the journal
    q5::Timeline m_timeline;                  // every instruction since the opening, reached by Seek
    q5::PumpChain m_inputs;                   // m_pump, and a test case's input and clock while one is open
    q5::RecordingPump m_recording;            // m_inputs, its batches cut where the timeline has work
    std::vector<std::uint64_t> m_runStarts;   // the counts where steps and runs began, ascending
    ClockSchedule m_clockSchedule;            // when Timer1's ticks are due, also for the run's slices
    int m_runDepth = 0;                       // Go and step-over runs in progress (RunInProgress), nested ones counted
    bool m_open = false;                      // a window restored from the task bar is shown again, not opened

    // While a test case's machine is open: the case, and the workbench's settings it replaces.
    EmulatorCase* m_case = nullptr;
    const q5::OptionSet* m_ownOptions = nullptr;
    const bool* m_ownExtendedOps = nullptr;

    // Components, by their designer names; the comments say what the user sees.
    RegisterGrid* regis = nullptr;     // R0..R15, PC, IR, EPC; SP with the extended instructions
    MemoryGrid* ROM = nullptr;         // the ROM half
    MemoryGrid* RAM = nullptr;         // the RAM half
    MmuGrid* MMUGrid = nullptr;        // the 16 MMU page registers
    QPushButton* MMUBut = nullptr;     // "Clear MMU"
    QLabel* Label1 = nullptr;          // "Carry= "; a click inverts the carry
    QLabel* carrylab = nullptr;        // the carry, "0" or "1"; "????" when the window opens
    QPushButton* Button3 = nullptr;    // "PC = 0"
    QPushButton* HistBut = nullptr;    // "History": the window of the last instructions
    QPushButton* HintBut = nullptr;    // "Hinweise", with their count: the checks' hints
    TerminalMemo* Terminal = nullptr;  // the terminal: output, and keys while "RO?" is off
    QPushButton* RAM_but = nullptr;    // "Clear RAM"
    SevenSegmentDisplay* m_display = nullptr;
    QPushButton* goBut = nullptr;    // "Go" (F9)
    QPushButton* Button2 = nullptr;  // "step" (F8)
    QPushButton* Button4 = nullptr;  // "Stop"
    QPushButton* Button6 = nullptr;  // "Step over" (F7)
    QCheckBox* Errswi = nullptr;     // "Break on error"
    QPushButton* IntBut = nullptr;   // "Interrupt"
    QPushButton* Button1 = nullptr;  // "Start Clock", while the clock runs "Stop Clock"
    QPushButton* Button5 = nullptr;  // "Clear Disp": clears the terminal
    QCheckBox* ROBox = nullptr;      // "RO?": the terminal takes no keys
    QCheckBox* Annima = nullptr;     // "Animation"
    QTimer* Timer1 = nullptr;        // wakes the clock between runs; m_clockSchedule decides

    QPushButton* BackBut = nullptr;      // "Step back" (F6)
    QPushButton* BackStopBut = nullptr;  // "Back to stop" (Shift+F6)
};
