// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/UndoJournal.h"

namespace q5 {

// Keeps undo records as one stack of bytes spread over fixed-size chunks. Writing moves on to a
// fresh chunk when room runs short, recycling the oldest at the maximum, and popping falls back to
// the chunk below once the top one is empty. The top chunk's entry count is derived from Position,
// so each change of chunk must set m_topOffset anew. Inputs of undone entries wait in a replay
// list keyed by the same Position.
UndoJournal::UndoJournal() = default;
UndoJournal::~UndoJournal() = default;
UndoJournal::UndoJournal(UndoJournal&&) noexcept = default;
UndoJournal& UndoJournal::operator=(UndoJournal&&) noexcept = default;

void UndoJournal::PutText(Change tag, const QString& text)
{
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::size_t textBytes = std::size_t{length} * sizeof(QChar);
    // Units, count, tag: "abc" takes 6 + 4 + 1 = 11 bytes. The count sits above the units because
    // reading goes downwards.
    std::uint8_t* at = Claim(textBytes + sizeof(length) + 1);
    std::memcpy(at, text.constData(), textBytes);
    at += textBytes;
    std::memcpy(at, &length, sizeof(length));
    at[sizeof(length)] = static_cast<std::uint8_t>(tag);
}

Change UndoJournal::PopTag()
{
    // At the start of a chunk there is no tag below m_top; it is on the chunk underneath.
    LeaveEmptyTopChunk();
    --m_top;
    return static_cast<Change>(*m_top);
}

bool UndoJournal::AtEntryEnd()
{
    LeaveEmptyTopChunk();
    return !HasRecords() || IsEntryEnd(static_cast<Change>(m_top[-1]));
}

// This also lowers TopEntries(), which is Position plus an unchanged offset.
void UndoJournal::PoppedEntryEnd() { --Position; }

std::uint64_t UndoJournal::UndoableEntries() const
{
    // The oldest entry end is the floor: the base record, or once chunks were dropped the
    // end of an entry whose first records may be gone.
    const std::uint64_t entries = m_entries + TopEntries();
    return entries > 0 ? entries - 1 : 0;
}

void UndoJournal::NextChunk()
{
    if (!m_chunks.empty()) {
        // Fill and count are saved before m_top and m_topOffset move, as both are computed from
        // them.
        m_chunks.back().Used = static_cast<std::size_t>(m_top - m_chunkBegin);
        m_chunks.back().Entries = TopEntries();
        m_entries += TopEntries();
    }
    if (m_chunks.size() >= MaxChunks) {
        m_entries -= m_chunks.front().Entries;
        m_spare = std::move(m_chunks.front().Bytes);
        m_chunks.erase(m_chunks.begin());
        m_truncated = true;
    }
    Chunk chunk;
    chunk.Bytes = m_spare ? std::move(m_spare) : std::make_unique_for_overwrite<std::uint8_t[]>(ChunkBytes);
    m_chunks.push_back(std::move(chunk));
    m_chunkBegin = m_chunks.back().Bytes.get();
    m_chunkEnd = m_chunkBegin + ChunkBytes;
    m_top = m_chunkBegin;
    // Makes TopEntries() start at 0: at Position 500 the offset is -500.
    m_topOffset = -static_cast<std::int64_t>(Position);
    if (m_truncated) DropOldestChunks();
    UpdateStartLimit();
}

// Chunks without an entry end below the top chunk hold only the middle of an entry whose
// start is gone: nothing in them can be undone.
void UndoJournal::DropOldestChunks()
{
    // The dropped chunks count zero entries, so m_entries stays right.
    while (m_chunks.size() > 1 && m_chunks.front().Entries == 0) {
        m_spare = std::move(m_chunks.front().Bytes);
        m_chunks.erase(m_chunks.begin());
    }
}

void UndoJournal::LeaveEmptyTopChunk()
{
    while (m_top == m_chunkBegin && m_chunks.size() > 1) {
        m_spare = std::move(m_chunks.back().Bytes);
        m_chunks.pop_back();
        m_chunkBegin = m_chunks.back().Bytes.get();
        m_chunkEnd = m_chunkBegin + ChunkBytes;
        m_top = m_chunkBegin + m_chunks.back().Used;
        // With 120 entries in the chunk at Position 500 the offset is -380, so TopEntries() gives
        // 120 again. They then leave m_entries, or they would count twice.
        m_topOffset = static_cast<std::int64_t>(m_chunks.back().Entries) - static_cast<std::int64_t>(Position);
        m_entries -= m_chunks.back().Entries;
        UpdateStartLimit();
    }
}

void UndoJournal::UpdateStartLimit()
{
    // StartNeedsWork compares with >=, so the + 1 makes it true exactly when fewer than
    // InstructionRoom bytes remain. A limit of 0 makes it always true.
    m_startLimit = NextReplay != NoReplay || m_chunkEnd == nullptr
        ? 0
        : reinterpret_cast<std::uintptr_t>(m_chunkEnd) - InstructionRoom + 1;
}

void UndoJournal::PushReplay(ReplayInput input)
{
    m_replay.push_back(input);
    NextReplay = input.Position;
    UpdateStartLimit();
}

bool UndoJournal::TakeReplay(ReplayInput& input)
{
    if (m_replay.empty() || m_replay.back().Position != Position) return false;
    input = m_replay.back();
    m_replay.pop_back();
    NextReplay = m_replay.empty() ? NoReplay : m_replay.back().Position;
    UpdateStartLimit();
    return true;
}

void UndoJournal::DiscardReplay()
{
    m_replay.clear();
    NextReplay = NoReplay;
    UpdateStartLimit();
}

void UndoJournal::Clear()
{
    if (!m_chunks.empty()) {
        // One buffer survives for the next NextChunk.
        m_spare = std::move(m_chunks.back().Bytes);
        m_chunks.clear();
    }
    m_chunkBegin = m_chunkEnd = m_top = nullptr;
    m_entries = 0;
    m_topOffset = 0;
    m_truncated = false;
    Position = 0;
    DiscardReplay();
}

}  // namespace q5
