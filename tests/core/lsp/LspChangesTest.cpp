// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspChanges.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

namespace {

// The plain way: every change found from the start of the text, one after the other.
qsizetype PlainOffset(const QString& text, std::int64_t line, std::int64_t character)
{
    qsizetype offset = 0;
    const qsizetype size = text.size();
    for (std::int64_t l = 0; l < line; ++l) {
        while (offset < size && text[offset] != u'\n' && text[offset] != u'\r') ++offset;
        if (offset >= size) return size;
        // Without this step the \n of a \r\n would count as a line of its own and shift the lines
        // after it by one.
        if (text[offset] == u'\r' && offset + 1 < size && text[offset + 1] == u'\n') ++offset;
        ++offset;
    }
    // Stops before the break, so a character past the line's end never reaches into the next line.
    for (std::int64_t c = 0; c < character && offset < size && text[offset] != u'\n' && text[offset] != u'\r'; ++c)
        ++offset;
    return offset;
}

// Returns how many ranges ran backwards; those leave the text as it was. A change without a range
// replaces the whole text.
int PlainApply(QString& text, const QJsonArray& changes)
{
    int malformed = 0;
    for (const QJsonValue value : changes) {
        const QJsonObject change = value.toObject();
        if (!change.contains(u"range")) {
            text = change.value(u"text").toString();
            continue;
        }
        const QJsonObject range = change.value(u"range").toObject();
        // Looks at the text as the earlier changes left it, so each change must be resolved after
        // the one before it has been applied.
        const auto at = [&](const char16_t* end) {
            const QJsonObject p = range.value(end).toObject();
            return PlainOffset(text, p.value(u"line").toInteger(), p.value(u"character").toInteger());
        };
        const qsizetype start = at(u"start"), end = at(u"end");
        // The comparison is between clamped offsets: on the text "a", a range from character 5 to
        // 3 has both ends at 1, so it is a plain insertion and not malformed.
        if (end < start) {
            ++malformed;
            continue;
        }
        text.replace(start, end - start, change.value(u"text").toString());
    }
    return malformed;
}

QJsonObject Change(int fromLine, int fromCharacter, int toLine, int toCharacter, const QString& text)
{
    const auto position = [](int line, int character) { return QJsonObject{{"line", line}, {"character", character}}; };
    return {
        {"range", QJsonObject{{"start", position(fromLine, fromCharacter)}, {"end", position(toLine, toCharacter)}}},
        {"text", text}};
}

}  // namespace

// Batches as clients send them (runs down the text, runs up it, ranges anywhere, line
// breaks of every kind inserted and removed, positions past the ends, ranges backwards)
// give what applying the changes one by one gives.
TEST(LspChanges, ABatchGivesWhatItsChangesGiveOneByOne)
{
    // The fixed seed repeats the same batches on every run, so the batch number in a failure finds
    // its case again.
    std::mt19937 random(19);
    const QString pieces[] = {"a", "bc", "\n", "\r\n", "\r", "ä", " ", "xyz\n", ""};
    const auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    for (int batch = 0; batch < 1200; ++batch) {
        QString text;
        for (int k = int(random() % 40); k > 0; --k) text += piece();
        // Counts a \r\n twice and adds two, so line numbers can fall past the last line.
        const int lines = int(text.count(u'\n') + text.count(u'\r')) + 2;
        QJsonArray changes;
        const int kind = int(random() % 3);
        int line = kind == 1 ? lines : 0;
        for (int k = int(random() % 8) + 1; k > 0; --k) {
            if (kind == 0) line += int(random() % 3);                     // down the text
            if (kind == 1) line = std::max(0, line - int(random() % 3));  // up it
            if (kind == 2) line = int(random() % lines);                  // anywhere
            const int from = int(random() % 4);
            const int toLine = line + int(random() % 2);
            // On the same line the end can lie before the start, as from 3 to 1, which makes a
            // backwards range. On the next line the subtraction makes character 0 the most
            // frequent end.
            const int to = int(random() % 5) - (toLine == line ? 0 : 2);
            changes.append(Change(line, from, toLine, std::max(0, to), piece() + piece()));
        }
        if (random() % 50 == 0) changes.append(QJsonObject{{"text", "neu\n"}});
        QString expected = text;
        const int expectedMalformed = PlainApply(expected, changes);
        QString actual = text;
        const int malformed = ApplyContentChanges(actual, changes);
        ASSERT_EQ(actual.toStdString(), expected.toStdString())
            << "batch " << batch << " on "
            << QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).toStdString() << ": "
            << QJsonDocument(changes).toJson(QJsonDocument::Compact).toStdString();
        ASSERT_EQ(malformed, expectedMalformed) << "batch " << batch;
    }
}

// PlainApply is no reference here: it would take the empty range as an insertion at 0 and the text
// 5 as an empty string. The first two changes and the backwards last one are counted, and only "D"
// is applied.
TEST(LspChanges, MalformedChangesAreCountedAndSkipped)
{
    QString text = "abc\ndef";
    const QJsonArray changes{QJsonObject{{"range", QJsonObject{}}, {"text", "x"}}, QJsonObject{{"text", 5}},
                             Change(1, 0, 1, 1, "D"), Change(1, 2, 0, 0, "z")};
    EXPECT_EQ(ApplyContentChanges(text, changes), 3);
    EXPECT_EQ(text, "abc\nDef");
}
