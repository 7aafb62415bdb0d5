// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/InstructionHistory.h"
#include "timeline/TimelineEvent.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// The history rows a hand edit would otherwise take away. The journal's new values are
// read back from the present state, so it starts afresh at every hand edit; the rows it
// gave just before the edit, read while the state was still the one before, stay true
// and are kept here as a finished piece, with the edit named after them.
class HistoryBeforeEdits {
public:
    struct Piece {
        std::uint64_t EditCount = 0;         // the instruction count at the edit
        QString EditName;                    // "Clear RAM", "Register von Hand", ...
        std::vector<q5::HistoryEntry> Rows;  // Number is the instruction count after each
    };

    explicit HistoryBeforeEdits(std::size_t mostRows) : m_mostRows(mostRows) {}

    // Whether this kind of event starts the journal afresh, and its name for the history.
    static bool IsHandEdit(q5::TimelineEventKind kind);
    static QString EditName(q5::TimelineEventKind kind);

    // The rows read just before an edit at this instruction count, numbered by count.
    void Keep(std::uint64_t editCount, q5::TimelineEventKind kind, std::vector<q5::HistoryEntry> rows);
    // The edits after this count belong to a future the user replaced.
    void FutureDropped(std::uint64_t now);
    void Clear() { m_pieces.clear(); }
    const std::vector<Piece>& Pieces() const { return m_pieces; }

private:
    const std::size_t m_mostRows;  // the history window's rows: more could never be shown
    std::vector<Piece> m_pieces;   // by edit count
};
