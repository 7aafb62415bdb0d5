// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EmulatorView.h"

#include <cstdint>

namespace q5 {

struct Machine;

// Counts what a case's program prints and stops the machine once it passes the case's
// output limit: the terminal bounds its memory but not the time that printing costs, so a
// submission printing without end would otherwise run to its instruction limit, slowly.
// Each character counts, and each new line; clearing the terminal gives nothing back.
class OutputLimit : public EmulatorView {
public:
    OutputLimit(Machine& machine, std::uint64_t limit) : m_machine(machine), m_limit(limit) {}

    bool Reached() const { return m_reached; }
    std::uint64_t Printed() const { return m_printed; }

    void TerminalCleared() override;
    void TerminalLineChanged(int index) override;
    void TerminalLinesDropped(int count) override;

private:
    Machine& m_machine;
    const std::uint64_t m_limit;
    std::uint64_t m_printed = 0;
    std::int64_t m_characters = 0;  // the terminal's count at the last change seen
    bool m_reached = false;
};

}  // namespace q5
