// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/HistoryBeforeEdits.h"

#include <algorithm>

using namespace q5;

// Names the hand edits and keeps the history rows read before each one, within a fixed budget of
// rows. The name table alone decides what a hand edit is: a kind with an empty name is none. Keep
// appends a piece and trims at the oldest end, FutureDropped trims at the newest, so pieces must
// arrive in rising order of edit count.
bool HistoryBeforeEdits::IsHandEdit(TimelineEventKind kind) { return !EditName(kind).isEmpty(); }

QString HistoryBeforeEdits::EditName(TimelineEventKind kind)
{
    switch (kind) {
    case TimelineEventKind::RegisterRow: return QStringLiteral("Register von Hand");
    case TimelineEventKind::MemoryWord: return QStringLiteral("Speicher von Hand");
    case TimelineEventKind::InvertCarry: return QStringLiteral("Carry von Hand");
    case TimelineEventKind::ResetPc: return QStringLiteral("PC = 0");
    case TimelineEventKind::ClearRam: return QStringLiteral("Clear RAM");
    case TimelineEventKind::ClearMmu: return QStringLiteral("Clear MMU");
    case TimelineEventKind::MmuRegister: return QStringLiteral("MMU von Hand");
    case TimelineEventKind::DisplayWord: return QStringLiteral("Anzeige von Hand");
    case TimelineEventKind::ClearMessages: return QStringLiteral("Meldungen geleert");
    default: return {};
    }
}

void HistoryBeforeEdits::Keep(std::uint64_t editCount, TimelineEventKind kind, std::vector<HistoryEntry> rows)
{
    m_pieces.push_back({editCount, EditName(kind), std::move(rows)});
    // The oldest rows go first; a piece goes with its last row and its edit's row.
    std::size_t total = 0;
    for (const Piece& piece : m_pieces) total += piece.Rows.size() + 1;
    // With a limit of 1000, one piece of 1000 rows makes a total of 1001: one row goes, the edit's
    // row stays. A piece already without rows gives a drop of 0 and is erased whole.
    while (total > m_mostRows) {
        Piece& oldest = m_pieces.front();
        const std::size_t drop = std::min(oldest.Rows.size(), total - m_mostRows);
        if (drop == 0) {
            m_pieces.erase(m_pieces.begin());
            --total;
            continue;
        }
        oldest.Rows.erase(oldest.Rows.begin(), oldest.Rows.begin() + static_cast<std::ptrdiff_t>(drop));
        total -= drop;
    }
}

// A piece at exactly this count stays.
void HistoryBeforeEdits::FutureDropped(std::uint64_t now)
{
    while (!m_pieces.empty() && m_pieces.back().EditCount > now) m_pieces.pop_back();
}
