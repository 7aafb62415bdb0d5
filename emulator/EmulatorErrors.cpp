// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/EmulatorErrors.h"

#include "emulator/BackStep.h"
#include "emulator/FormatWord.h"
#include "emulator/RunControl.h"

namespace q5 {

// Turns run-time errors into lines of the message list, journaled for back-steps and passed on to
// the view. Below the limit a report appends one line; at the limit it drops the oldest ones and
// forces a stop. The list changes before the view hears of it.
void ReportEmulatorError(Machine& machine, const QString& text, Word address, bool stop)
{
    EmulatorView& view = *machine.View;
    view.ShowMessagesWindow();
    std::deque<QString>& lines = machine.Messages.Lines;
    if (lines.size() >= MessageLimit) {
        // Too many errors in a row: make room, but stop so that the user looks at them.
        view.ShowMessageBox(TextMessageListFull);
        // The texts are saved before the erase destroys them; an added line needs only a marker,
        // since its text is in the list.
        if (machine.Journal.On)
            for (int i = 0; i < TrimmedMessages; ++i)
                machine.Journal.PutText(Change::MessageTrimmed, lines[static_cast<std::size_t>(i)]);
        lines.erase(lines.begin(), lines.begin() + TrimmedMessages);
        view.MessagesRemoved(TrimmedMessages);
        stop = true;
    } else {
        lines.push_back(QStringLiteral("??? ") + text + QStringLiteral(" -- Adresse= ") +
                        FormatWord(*machine.Options, address) + QStringLiteral(" (") + QString::number(address) +
                        QStringLiteral(") ???"));
        if (machine.Journal.On) machine.Journal.Put(Change::MessageAdded);
        view.MessageAdded(lines.back());
    }
    if (stop) {
        StopMachine(machine, StopCause::EmulatorError);
        // Execute moves PC on by 2 before an operation runs: one at 0x0100 fails with PC at
        // 0x0102.
        ShowLine(machine, static_cast<Word>(machine.PC - 2));
    }
    view.BringMessagesToFront();
}

void ReportInvalidInstruction(Machine& machine)
{
    ReportEmulatorError(machine, TextInvalidOpcode, machine.InstructionAddress, false);
}

void ClearMessages(Machine& machine)
{
    // Records of added and trimmed lines no longer fit an emptied list.
    ForgetJournal(machine);
    const int count = static_cast<int>(machine.Messages.Lines.size());
    machine.Messages.Lines.clear();
    if (count > 0) machine.View->MessagesRemoved(count);
}

}  // namespace q5
