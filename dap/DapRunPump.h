// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
class DapRunPump : public q5::EventPump {
public:
    // Instructions between two looks at the client: about 3 ms of Go.
    static constexpr std::uint64_t ListenEvery = std::uint64_t{1} << 20;

    DapRunPump(q5::Machine& machine, q5::Timeline& timeline, std::optional<std::uint64_t> clockEvery,
               std::vector<std::uint8_t> keys, std::function<bool()> stopWanted);

    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    // After a single step, which asks no pump: the tick or key due now, as a run would deliver.
    void AfterStep() { DeliverDue(); }

    // A run that reaches this count of Machine::Executed stops; nullopt: none.
    void SetEnd(std::optional<std::uint64_t> end) { m_end = end; }
    bool EndReached() const { return m_endReached; }
    // Keys typed after the launch's input, delivered as it is.
    void Type(const std::vector<std::uint8_t>& keys) { m_keys.insert(m_keys.end(), keys.begin(), keys.end()); }
    void StartRun() { m_endReached = false; }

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
    std::optional<std::uint64_t> m_end;
    bool m_endReached = false;
};
