// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dap/DapLaunch.h"
#include "emulator/ClockSchedule.h"
#include "emulator/EventPump.h"
#include "timeline/Timeline.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The adapter's event pump, wrapped by the timeline's RecordingPump: the launch's clock ticks
// and typed keys go in as recorded events, but only where the run makes new history (in a
// recorded past the timeline replays them itself); between batches the client is heard, so
// a pause stops the run; and a run may be given an end count.
//
// A clock in instructions ticks on the multiples of its count. A clock in milliseconds
// ticks by the wall clock as the window's does (ClockSchedule), also while the machine
// stands still between two requests, where a tick due comes before the next instruction;
// each tick is recorded at the count it came at, so the way back and a run through the
// recorded past see the same ticks at the same instructions.
class DapRunPump : public q5::EventPump {
public:
    // Instructions between two looks at the client: about 3 ms of Go.
    static constexpr std::uint64_t ListenEvery = std::uint64_t{1} << 20;

    // Instructions between two looks at a clock in milliseconds: about 50 µs of Go.
    static constexpr std::uint64_t WallClockEvery = std::uint64_t{1} << 14;

    DapRunPump(q5::Machine& machine, q5::Timeline& timeline, const DapLaunchSettings& settings,
               std::function<bool()> stopWanted);

    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    // After a single step, which asks no pump: the tick or key due now, as a run would deliver.
    void AfterStep() { DeliverDue(); }

    // A run that reaches this count of Machine::Executed stops; nullopt: none.
    void SetEnd(std::optional<std::uint64_t> end) { m_end = end; }
    bool EndReached() const { return m_endReached; }
    // Keys typed after the launch's input, delivered as it is.
    void Type(const std::vector<std::uint8_t>& keys) { m_keys.insert(m_keys.end(), keys.begin(), keys.end()); }
    // Before a motion: a tick of the wall clock that fell due while the machine stood still.
    void StartRun();

private:
    bool MakesNewHistory() const;
    void DeliverDue();

    q5::Machine& m_machine;
    q5::Timeline& m_timeline;
    const std::optional<std::uint64_t> m_clockEvery;
    std::vector<std::uint8_t> m_keys;
    std::function<bool()> m_stopWanted;
    std::size_t m_keysTyped = 0;
    std::uint64_t m_lastListen = 0;
    ClockSchedule m_wallClock;
    std::optional<std::uint64_t> m_end;
    bool m_endReached = false;
};
