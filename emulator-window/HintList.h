// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/LiveChecks.h"
#include "isa/Word.h"
#include "timeline/TimelineEvent.h"

#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QKeyEvent;
class QTableWidget;
class QTimer;

namespace q5 {
struct Machine;
}  // namespace q5

// "Hinweise": the checks' hints on the running program, apart from the emulator's error
// lines (the messages window) and not counted against their limit; a hint never stops
// the run. It shows the hints found up to where the machine stands (LiveChecks), so a step
// back hides the later ones and a step forward brings them back. A click on a row marks
// its line in the editor with the history's mark; "Erklärung" opens its manual section.
// It comes up by itself, without taking the focus, when a run or step finds a new hint.
class HintList : public QWidget {
    Q_OBJECT
public:
    HintList(q5::Machine& machine, QWidget* parent);
    ~HintList() override;

    // Each opening, right after it: no hints, the checks start afresh.
    void Begin();
    // A step or run the user starts; recordedEnd is the timeline's end.
    void RunBegins(std::uint64_t recordedEnd);
    // An input or hand edit the window has just recorded on the timeline.
    void Recorded(q5::TimelineEventKind kind, q5::Word target, q5::Word value);
    // After a step, a run, a travel: the hints up to the present count.
    void MachineStands();
    // The window is closing: the checks watch nothing more.
    void End();
    q5::LiveChecks& Checks() { return m_checks; }
    int ShownCount() const;

signals:
    void CountChanged(int count);
    void ManualSectionRequested(const QString& anchor);
    // F6 to F9 pressed here (the list has the keys once a row was clicked): the window's.
    void FunctionKeyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFound(std::size_t count);
    void RowClicked(int row);
    void ColourLinks();
    void RunTimerTimeout();
    void StopObserving();

    q5::Machine& m_machine;
    q5::LiveChecks m_checks;
    q5::ExecutionObserver* m_observer = nullptr;  // set on the machine for the run
    QTableWidget* m_table = nullptr;
    QTimer* m_runTimer = nullptr;  // shows the hints a long run finds while it goes on
    // What the rows show, by place and count, so an unchanged list is not rebuilt.
    std::vector<std::pair<q5::Word, std::uint64_t>> m_shown;
    std::vector<q5::Word> m_lines;  // of the rows, for the clicks
    std::size_t m_announced = 0;    // hints found so far that came up
};
