// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TraceRing.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

using namespace q5;

namespace {

// A record's bytes: its size (u32), Number (u64), Address, InstructionWord, the count of
// changes (u16), then each change: Where (u8), Index, Old, New (u16 each) and, for a text,
// its length (u32) and its UTF-16 code units. Written and read by the two functions below.
constexpr std::size_t SizeBytes = sizeof(std::uint32_t);

// Packs history records into one queue of bytes and unpacks them again for a visitor. Push turns a
// record into bytes, drops the oldest records until count and room allow the new one, and appends
// it; ForEach walks from size to size and rebuilds each record. Packed and Unpacker::Record must
// agree field by field, and both ask HasText whether a text follows a change, so an edit to one
// side needs the same edit to the other.
bool HasText(ChangePlace place) { return place == ChangePlace::Terminal || place == ChangePlace::Message; }

template <typename T> void Put(std::vector<std::uint8_t>& bytes, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

std::vector<std::uint8_t> Packed(const HistoryRecord& record)
{
    // Keeps the front free for the size, which is known only once the texts are in.
    std::vector<std::uint8_t> bytes(SizeBytes);
    Put(bytes, record.Number);
    Put(bytes, record.Address);
    Put(bytes, record.InstructionWord);
    Put(bytes, static_cast<std::uint16_t>(record.Changes.size()));
    for (const HistoryChange& change : record.Changes) {
        Put(bytes, change.Where);
        Put(bytes, change.Index);
        Put(bytes, change.Old);
        Put(bytes, change.New);
        if (!HasText(change.Where)) continue;
        Put(bytes, static_cast<std::uint32_t>(change.Text.size()));
        const auto* units = reinterpret_cast<const std::uint8_t*>(change.Text.utf16());
        bytes.insert(bytes.end(), units, units + change.Text.size() * 2);
    }
    // The size counts its own four bytes, so a record's start plus its size is the start of the
    // next. Without changes it is 4 + 8 + 2 + 2 + 2 = 18; a change without text adds 7.
    const auto size = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &size, SizeBytes);
    return bytes;
}

// Reads one record's fields in the order Packed wrote them.
class Unpacker {
public:
    explicit Unpacker(std::deque<std::uint8_t>::const_iterator at) : m_at(at) {}

    template <typename T> T Get()
    {
        // A deque's bytes need not lie in one piece, so they are gathered here before memcpy makes
        // a value of them.
        std::uint8_t raw[sizeof(T)];
        std::copy_n(m_at, sizeof(T), raw);
        m_at += sizeof(T);
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    void Record(HistoryRecord& record)
    {
        Get<std::uint32_t>();
        record.Number = Get<std::uint64_t>();
        record.Address = Get<Word>();
        record.InstructionWord = Get<Word>();
        record.Changes.resize(Get<std::uint16_t>());
        for (HistoryChange& change : record.Changes) {
            change.Where = Get<ChangePlace>();
            change.Index = Get<std::uint16_t>();
            change.Old = Get<Word>();
            change.New = Get<Word>();
            // ForEach fills the same record again and again, so the text of an earlier one may
            // still be here.
            change.Text.clear();
            if (!HasText(change.Where)) continue;
            change.Text.resize(Get<std::uint32_t>());
            for (QChar& unit : change.Text) unit = QChar(Get<char16_t>());
        }
    }

private:
    std::deque<std::uint8_t>::const_iterator m_at;
};

std::uint32_t SizeAt(std::deque<std::uint8_t>::const_iterator at) { return Unpacker(at).Get<std::uint32_t>(); }

}  // namespace

void TraceRing::Push(const HistoryRecord& record)
{
    const std::vector<std::uint8_t> bytes = Packed(record);
    while (m_count >= m_most) DropOldest();
    // The test of the count ends the loop on an empty ring, where there is no size to read.
    while (m_count > 0 && m_bytes.size() + bytes.size() > MaxBytes) {
        DropOldest();
        m_droppedForRoom = true;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    ++m_count;
}

void TraceRing::ForEach(const std::function<void(const HistoryRecord&)>& visit) const
{
    HistoryRecord record;
    for (auto at = m_bytes.cbegin(); at != m_bytes.cend(); at += SizeAt(at)) {
        Unpacker(at).Record(record);
        // The visitor gets the same object each time and must copy what it wants to keep. It must
        // not push to this ring, since that would invalidate the iterator.
        visit(record);
    }
}

void TraceRing::DropOldest()
{
    // Needs at least one record, as the size is read from the first bytes.
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + SizeAt(m_bytes.cbegin()));
    --m_count;
}
