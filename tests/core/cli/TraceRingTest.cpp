// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TraceRing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace q5;

namespace {

// Pushes synthetic records into a bounded ring and reads back what survives, once with the record
// count as the limit and once with the bytes of text. A record's content follows entirely from its
// number and text length, so the tests rebuild the expected record instead of storing what they
// pushed.
HistoryRecord Printing(std::uint64_t number, qsizetype characters)
{
    HistoryRecord record;
    record.Number = number;
    record.Address = static_cast<Word>(2 * number);
    record.InstructionWord = 0x0823;
    record.Changes.push_back({ChangePlace::Register, 3, 0x1234, 0xFFFF, {}});
    record.Changes.push_back({ChangePlace::Terminal, 0, 0, 0, QString(characters, QChar(u'\u00E4'))});
    record.Changes.push_back({ChangePlace::TerminalCleared, 0, 0, 0, {}});
    return record;
}

std::vector<HistoryRecord> Kept(const TraceRing& ring)
{
    std::vector<HistoryRecord> kept;
    ring.ForEach([&kept](const HistoryRecord& record) { kept.push_back(record); });
    return kept;
}

void ExpectSame(const HistoryRecord& read, const HistoryRecord& written)
{
    EXPECT_EQ(read.Number, written.Number);
    EXPECT_EQ(read.Address, written.Address);
    EXPECT_EQ(read.InstructionWord, written.InstructionWord);
    // Ends only this helper on a mismatch, before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(read.Changes.size(), written.Changes.size());
    for (std::size_t i = 0; i < read.Changes.size(); ++i) {
        EXPECT_EQ(read.Changes[i].Where, written.Changes[i].Where);
        EXPECT_EQ(read.Changes[i].Index, written.Changes[i].Index);
        EXPECT_EQ(read.Changes[i].Old, written.Changes[i].Old);
        EXPECT_EQ(read.Changes[i].New, written.Changes[i].New);
        EXPECT_EQ(read.Changes[i].Text, written.Changes[i].Text);
    }
}

TEST(TraceRing, KeepsTheNewestRecordsAsTheyWere)
{
    TraceRing ring(3);
    for (std::uint64_t n = 1; n <= 5; ++n) ring.Push(Printing(n, static_cast<qsizetype>(n)));
    const std::vector<HistoryRecord> kept = Kept(ring);
    ASSERT_EQ(kept.size(), 3u);
    // The ring hands out the oldest first: of 1 to 5, record 3 sits at index 0 and 5 at index 2.
    for (std::uint64_t n = 3; n <= 5; ++n) ExpectSame(kept[n - 3], Printing(n, static_cast<qsizetype>(n)));
    // Records pushed out by the count limit don't raise this flag.
    EXPECT_FALSE(ring.DroppedForRoom());
}

// Long texts fill the bytes before the count: the oldest go, the newest stay whole.
TEST(TraceRing, LongTextsAreBoundedByBytesNotByCount)
{
    constexpr qsizetype Characters = 0x8000;  // .PRSTR's longest string, two bytes each
    // The texts alone exceed MaxBytes by nearly 100 records or more, whatever overhead a record
    // adds.
    constexpr std::uint64_t Pushed = TraceRing::MaxBytes / (2 * Characters) + 100;
    TraceRing ring(MaxTraceLast);
    for (std::uint64_t n = 1; n <= Pushed; ++n) ring.Push(Printing(n, Characters));
    EXPECT_TRUE(ring.DroppedForRoom());
    // Pushed - 99 is the quotient plus 1, so at most as many records remain as their texts fit
    // into MaxBytes.
    EXPECT_LT(ring.Count(), Pushed - 99);
    const std::vector<HistoryRecord> kept = Kept(ring);
    ASSERT_EQ(kept.size(), ring.Count());
    ExpectSame(kept.back(), Printing(Pushed, Characters));
    // With 10 pushed and 4 kept, the front would be 7: the survivors are the last ones, without a
    // gap.
    EXPECT_EQ(kept.front().Number, Pushed - kept.size() + 1);
}

}  // namespace
