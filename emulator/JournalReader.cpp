// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/JournalReader.h"

namespace q5 {

// Reads the journal from its newest byte downwards with a cursor of its own, moving to the chunk
// below when one is used up. The journal is not changed, and must not change while a reader is in
// use. PeekTag and PopTag do not check for the end, so callers ask AtBottom first.
JournalReader::JournalReader(const UndoJournal& journal) : m_journal(journal)
{
    if (journal.m_chunks.empty()) return;
    m_chunk = journal.m_chunks.size() - 1;
    m_begin = journal.m_chunks[m_chunk].Bytes.get();
    m_top = m_begin + UsedBytes(m_chunk);
}

std::size_t JournalReader::UsedBytes(std::size_t chunk) const
{
    // The top chunk's fill is the journal's top; the others noted theirs when they were left.
    if (chunk + 1 == m_journal.m_chunks.size())
        return static_cast<std::size_t>(m_journal.m_top - m_journal.m_chunkBegin);
    return m_journal.m_chunks[chunk].Used;
}

void JournalReader::LeaveEmptyChunks()
{
    // A loop, because the chunk below may be empty too.
    while (m_top == m_begin && m_chunk > 0) {
        --m_chunk;
        m_begin = m_journal.m_chunks[m_chunk].Bytes.get();
        m_top = m_begin + UsedBytes(m_chunk);
    }
}

bool JournalReader::AtBottom()
{
    LeaveEmptyChunks();
    return m_top == m_begin;
}

Change JournalReader::PeekTag()
{
    LeaveEmptyChunks();
    return static_cast<Change>(m_top[-1]);
}

Change JournalReader::PopTag()
{
    LeaveEmptyChunks();
    --m_top;
    return static_cast<Change>(*m_top);
}

}  // namespace q5
