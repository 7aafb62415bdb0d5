// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

namespace q5 {

// What one record of the journal undoes. A record is its payload followed by this tag, so
// the journal is read backwards from its top; the payload of each tag is fixed, except for
// texts, whose length in UTF-16 units stands just below the tag.
enum class Change : std::uint8_t {
    EntryEnd,                // the state the journal began in: IR and InstructionAddress
    Register,                // + 15: R[n] before; tags Register .. Register + 15
    Memory = Register + 16,  // word index, word before
    CarryLabel,              // bit 0 LastShownCarry, bit 1 ForceCarryRefresh before
    Epc,
    Sp,
    Mmu,  // register index, value before
    Display,
    Pending,  // PendingInterrupt + 1 before
    EnableWas0,
    EnableWas1,
    TerminalHandshake,    // TerminalArmed, TerminalStrobeChar before
    TerminalAppended,     // this many characters were appended to the output line
    TerminalLineCreated,  // the output line was created at the end
    TerminalNewLine,      // a line was started at the end
    TerminalBackspaced,   // this character was taken off the output line
    TerminalDropped,      // this line was dropped from the front
    TerminalClearedLine,  // a line of the text that was cleared, the last line first
    TerminalCleared,      // TerminalLine, Characters, DroppedLines before the clear
    MessageAdded,
    MessageTrimmed,  // this line was trimmed from the front of the messages
    RomReadMark,     // the mark's address before; the Was-none tags have no payload
    RamReadMark,
    RamWriteMark,
    RomReadMarkWasNone,
    RamReadMarkWasNone,
    RamWriteMarkWasNone,
    Input,               // a key, tick or button request arrived: InputKind, key
    ShownLine,           // the editor line marked before
    EntryEndWithResult,  // an instruction ended: old R[n], ResultBits, then IR and InstructionAddress after it
};

// The bits of EntryEndWithResult that say what it restores besides IR and PC.
constexpr std::uint8_t ResultRegisterMask = 0x0F;
constexpr std::uint8_t ResultRecorded = 0x10;  // R[n] was written
constexpr std::uint8_t ResultCarryChanged = 0x20;
constexpr std::uint8_t ResultOldCarry = 0x40;

// The requests a run consumes between two instructions, replayed after a back-step.
enum class InputKind : std::uint8_t { InterruptButton, ClockTick, TerminalKey };

struct ReplayInput {
    std::uint64_t Position;  // taken before the instruction with this journal position
    InputKind Kind;
    std::uint8_t Key;
};

constexpr bool IsEntryEnd(Change tag) { return tag == Change::EntryEnd || tag == Change::EntryEndWithResult; }

// A record's payload, read downwards from just above it: the back-steps and the history's
// JournalReader read records alike. Byte is std::uint8_t or const std::uint8_t.
template <typename T, typename Byte> T PopPayload(Byte*& top)
{
    T value;
    top -= sizeof(T);
    std::memcpy(&value, top, sizeof(T));
    return value;
}

// A text record's payload: its UTF-16 units, their count just below the tag.
template <typename Byte> QString PopPayloadText(Byte*& top)
{
    const auto length = PopPayload<std::uint32_t>(top);
    top -= std::size_t{length} * sizeof(QChar);
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    std::memcpy(text.data(), top, std::size_t{length} * sizeof(QChar));
    return text;
}

// The undo journal of one machine: what each executed instruction changed, newest on top,
// in chunks of ChunkBytes. When MaxChunks are full the oldest chunk goes, so the journal
// never takes more than MaxChunks * ChunkBytes (60 MiB) plus its replay list; an entry of
// typically 8 to 20 bytes keeps well over a million instructions. It knows nothing of the
// machine: the recording and the undoing are in JournalRecords.h and BackStep.cpp.
class UndoJournal {
public:
    static constexpr std::size_t ChunkBytes = std::size_t{1} << 20;
    static constexpr std::size_t MaxChunks = 60;
    // No record is larger: a dropped terminal line of 0x10000 UTF-16 units and its header.
    static constexpr std::size_t MaxRecordBytes = 0x20000 + 16;

    UndoJournal();
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;
    // The chunks move with their records: a journal built on another machine is handed over.
    UndoJournal(UndoJournal&&) noexcept;
    UndoJournal& operator=(UndoJournal&&) noexcept;

    // Recording is off until the owner turns it on: q5 run never steps back.
    bool On = false;

    // Instructions completed since the journal began; a back-step takes one off.
    std::uint64_t Position = 0;
    // Position of the next replayed input, NoReplay when there is none.
    static constexpr std::uint64_t NoReplay = ~std::uint64_t{0};
    std::uint64_t NextReplay = NoReplay;
    bool Replaying = false;  // inputs arriving now come from the replay list
    // Positions where a step or run began, oldest first: "Back to stop" returns to them
    // (BackStep.h keeps the list; those below the journal's floor count no more).
    std::deque<std::uint64_t> Stops;

    typedef std::uint64_t UnalignedWord __attribute__((aligned(1)));

    template <typename... Payload> void Put(Change tag, Payload... payload)
    {
        constexpr std::size_t size = (sizeof(Payload) + ... + 1);
        if constexpr (size <= sizeof(UnalignedWord)) {
            Claim(0);  // leaves InstructionRoom, enough for the eight bytes
            PutReserved(tag, payload...);
        } else {
            Write(Claim(size), tag, payload...);
        }
    }
    // The records of one instruction's own work (its result register, carry and end) take
    // room that Reserve and every checked Put leave free, so they skip the test.
    static constexpr std::size_t InstructionRoom = 32;
    // At an instruction's start: one test covers both the room and a replay that is due.
    bool StartNeedsWork() const { return reinterpret_cast<std::uintptr_t>(m_top) >= m_startLimit; }
    void Reserve()
    {
        if (static_cast<std::size_t>(m_chunkEnd - m_top) < InstructionRoom) [[unlikely]]
            NextChunk();
    }
    // Written as one store of eight bytes, which the reserved room allows.
    template <typename... Payload> void PutReserved(Change tag, Payload... payload) { Store(m_top, tag, payload...); }
    void PutText(Change tag, const QString& text);
    // Runs a call that may read or change the journal; a Writer hands its copies over first.
    template <typename Call> decltype(auto) OutOfLine(Call&& call) { return call(); }
    // How a run records (below). Its entry ends hold IR and InstructionAddress as the
    // instruction left them: what the next instruction's back-step restores.
    class Writer;

    // The journal starts with an entry end for the state it began in; it counts as no
    // instruction.
    void PutBase(std::uint16_t ir, std::uint16_t instructionAddress)
    {
        Put(Change::EntryEnd, ir, instructionAddress);
        ++m_topOffset;
    }

    // Reading from the top. TopTag may be called only while HasRecords.
    bool HasRecords() const { return m_top != m_chunkBegin || m_chunks.size() > 1; }
    Change PopTag();
    template <typename T> T Pop() { return PopPayload<T>(m_top); }
    QString PopText() { return PopPayloadText(m_top); }
    bool AtEntryEnd();      // the top record ends an entry (or the journal is empty)
    void PoppedEntryEnd();  // after PopTag gave EntryEnd
    // The payload of the entry end on top, left in place.
    void PeekEntryEnd(std::uint16_t& ir, std::uint16_t& instructionAddress) const
    {
        std::memcpy(&ir, m_top - 5, sizeof(ir));
        std::memcpy(&instructionAddress, m_top - 3, sizeof(instructionAddress));
    }

    // Entries that a back-step can still undo, and whether older ones were dropped.
    std::uint64_t UndoableEntries() const;
    bool Truncated() const { return m_truncated; }
    // Moves with every record written, so comparing it tells whether anything was recorded.
    const std::uint8_t* Top() const { return m_top; }
    std::size_t BytesHeld() const { return m_chunks.size() * ChunkBytes; }
    std::size_t BytesUsed() const
    {
        return (m_chunks.empty() ? 0 : (m_chunks.size() - 1) * ChunkBytes) +
            static_cast<std::size_t>(m_top - m_chunkBegin);
    }

    // The replay list: inputs of undone entries, the next one at the back.
    void PushReplay(ReplayInput input);
    bool TakeReplay(ReplayInput& input);  // the next input due at Position
    void DiscardReplay();

    void Clear();

private:
    friend class JournalReader;  // reads the chunks without moving the top

    // Below the top chunk; the top chunk's count is TopEntries().
    struct Chunk {
        std::unique_ptr<std::uint8_t[]> Bytes;
        std::size_t Used = 0;
        std::uint64_t Entries = 0;  // EntryEnd records in it
    };

    template <typename... Payload> static void Write(std::uint8_t* at, Change tag, Payload... payload)
    {
        ((std::memcpy(at, &payload, sizeof(Payload)), at += sizeof(Payload)), ...);
        *at = static_cast<std::uint8_t>(tag);
    }
    // A record of at most eight bytes as one word, the payload from the low bytes up and the
    // tag above it: shifts and ors the compiler keeps in registers, where bytes copied into
    // a buffer would go through memory.
    template <typename... Payload> static constexpr std::uint64_t Pack(Change tag, Payload... payload)
    {
        static_assert(std::endian::native == std::endian::little, "records are read back bytewise");
        static_assert((sizeof(Payload) + ... + 1) <= sizeof(UnalignedWord));
        std::uint64_t word = 0;
        unsigned shift = 0;
        ((word |= std::uint64_t{static_cast<std::make_unsigned_t<Payload>>(payload)} << shift,
          shift += 8 * sizeof(Payload)),
         ...);
        return word | std::uint64_t{static_cast<std::uint8_t>(tag)} << shift;
    }
    template <typename... Payload> static void Store(std::uint8_t*& top, Change tag, Payload... payload)
    {
        *reinterpret_cast<UnalignedWord*>(top) = Pack(tag, payload...);
        top += (sizeof(Payload) + ... + 1);
    }
    std::uint8_t* Claim(std::size_t size)
    {
        if (static_cast<std::size_t>(m_chunkEnd - m_top) < size + InstructionRoom) [[unlikely]]
            NextChunk();
        std::uint8_t* at = m_top;
        m_top += size;
        return at;
    }
    void NextChunk();
    void UpdateStartLimit();
    std::uint64_t TopEntries() const { return Position + static_cast<std::uint64_t>(m_topOffset); }
    void DropOldestChunks();
    void LeaveEmptyTopChunk();

    std::vector<Chunk> m_chunks;              // oldest first; the last is the top chunk
    std::unique_ptr<std::uint8_t[]> m_spare;  // kept so that stepping to and fro at a chunk edge allocates nothing
    std::uint8_t* m_chunkBegin = nullptr;
    std::uint8_t* m_chunkEnd = nullptr;
    std::uint8_t* m_top = nullptr;
    std::uint64_t m_entries = 0;      // in the chunks below the top one
    std::int64_t m_topOffset = 0;     // TopEntries() - Position: one test less per instruction
    std::uintptr_t m_startLimit = 0;  // StartNeedsWork from here on; 0 while a replay waits
    bool m_truncated = false;
    std::vector<ReplayInput> m_replay;
};

// What a run without the journal records through: nothing, and that known at compile time.
// The journal stays off for the whole batch, as it stays on for a Writer's.
struct NoJournal {
    static constexpr bool On = false;
    template <typename... Payload> void Put(Change, Payload...) {}
    template <typename Call> [[gnu::always_inline]] decltype(auto) OutOfLine(Call&& call) { return call(); }
};

// A journaled run's hold on its journal. It keeps the top and the position in registers:
// passed through memory, they would make each instruction wait for the previous one's
// stores. While a Writer exists only it records; every call that may read or change the
// journal goes through OutOfLine, which hands them back for the call and takes them again.
class UndoJournal::Writer {
public:
    // Exists only while the journal is on; a handler turns it on or off between batches.
    static constexpr bool On = true;

    explicit Writer(UndoJournal& journal) : m_journal(journal) { Take(); }
    [[gnu::always_inline]] ~Writer() { Give(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    template <typename Call> [[gnu::always_inline]] decltype(auto) OutOfLine(Call&& call)
    {
        Give();
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            Take();
        } else {
            auto result = call();
            Take();
            return result;
        }
    }

    std::uint64_t Position() const { return m_position; }
    bool StartNeedsWork() const { return reinterpret_cast<std::uintptr_t>(m_top) >= m_journal.m_startLimit; }
    // Unchecked: the room an instruction's start reserved (InstructionRoom) covers what
    // its inline paths record, at most two marks, a memory word and the entry end.
    template <typename... Payload> [[gnu::always_inline]] void Put(Change tag, Payload... payload)
    {
        Store(m_top, tag, payload...);
    }
    // oldAndBits: the old R[n] in the low half, the ResultBits above it.
    [[gnu::always_inline]] void PutEntryEndWithResult(std::uint32_t oldAndBits, std::uint16_t ir,
                                                      std::uint16_t instructionAddress)
    {
        // The journal's memory was last written a ring of chunks ago and has left the
        // caches: asked for well ahead, it is there when the stores come.
        __builtin_prefetch(m_top + PrefetchDistance, 1);
        *reinterpret_cast<UnalignedWord*>(m_top) =
            oldAndBits | Pack(Change::EntryEndWithResult, ir, instructionAddress) << 24;
        m_top += sizeof(UnalignedWord);
        ++m_position;
    }

private:
    static constexpr std::size_t PrefetchDistance = 2048;

    [[gnu::always_inline]] void Take()
    {
        m_top = m_journal.m_top;
        m_position = m_journal.Position;
    }
    [[gnu::always_inline]] void Give()
    {
        m_journal.m_top = m_top;
        m_journal.Position = m_position;
    }

    UndoJournal& m_journal;
    std::uint8_t* m_top;
    std::uint64_t m_position;
};

}  // namespace q5
