// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspChanges.h"

#include "lsp/LspDocument.h"

#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Lines end at LF, CR LF or CR, as the protocol counts them. Read only as far as a
// question needs: a change near the top costs nothing for the rest of a long text.
class LineIndex {
public:
    explicit LineIndex(const QString& text) : m_text(&text) {}

    // The start and the end (where its break begins) of a 0-based line; false past the last.
    bool Line(std::int64_t line, qsizetype& start, qsizetype& end)
    {
        while (std::int64_t(m_starts.size()) <= line && !m_done) ReadLine();
        if (line >= std::int64_t(m_starts.size())) return false;
        start = m_starts[line];
        end = m_ends[line];
        return true;
    }
    std::int64_t LineOf(qsizetype offset)
    {
        while (!m_done && (m_ends.empty() || m_ends.back() < offset)) ReadLine();
        return std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin() - 1;
    }

private:
    void ReadLine()
    {
        const QString& text = *m_text;
        const qsizetype size = text.size();
        qsizetype i = m_next;
        while (i < size && text[i] != u'\n' && text[i] != u'\r') ++i;
        m_starts.push_back(m_next);
        m_ends.push_back(i);
        if (i == size) {
            m_done = true;
            return;
        }
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
        m_next = i + 1;
    }

    const QString* m_text;
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_ends;
    qsizetype m_next = 0;
    bool m_done = false;
};

struct Position {
    std::int64_t Line = 0;
    std::int64_t Character = 0;
};

std::optional<Position> ReadPosition(const QJsonValue& value)
{
    const QJsonObject position = value.toObject();
    const QJsonValue l = position.value(u"line");
    const QJsonValue c = position.value(u"character");
    if (!l.isDouble() || !c.isDouble() || l.toDouble() < 0 || c.toDouble() < 0) return std::nullopt;
    return Position{l.toInteger(), c.toInteger()};
}

struct Edit {
    qsizetype Start = 0;  // in the base text
    qsizetype End = 0;
    QString Text;
};

int LineBreaks(QStringView text)
{
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++breaks;
    return breaks;
}

// The edits of one run against one base text, applied together by Flush.
class EditRun {
public:
    explicit EditRun(QString& text) : m_text(text), m_index(text) {}

    // Adds a ranged change when it continues the run; false when the run must be flushed first.
    bool Add(const Position& from, const Position& to, const QString& newText)
    {
        // The second edit decides which way the run goes.
        std::optional<std::pair<qsizetype, qsizetype>> range;
        const bool undecided = m_edits.size() <= 1;
        if (undecided || !m_down) range = Above(from, to);
        if (range) {
            m_down = m_edits.empty();
        } else if (undecided || m_down) {
            range = Below(from, to);
            m_down = true;
        }
        if (!range) return false;
        const auto [start, end] = *range;
        m_lineDelta += LineBreaks(newText) - LineBreaks(QStringView(m_text).mid(start, end - start));
        m_edits.push_back({start, end, newText});
        // Where CR and LF could join into one break across the edit's ends, the line
        // numbers after it are not simply shifted: nothing more joins this run.
        m_closed = newText.startsWith(u'\n') || newText.endsWith(u'\r') || (start > 0 && m_text[start - 1] == u'\r') ||
            (end < m_text.size() && m_text[end] == u'\n');
        return true;
    }
    bool Closed() const { return m_closed; }

    // After the whole text was replaced: it is the new base.
    void Rebase()
    {
        m_index = LineIndex(m_text);
        m_edits.clear();
        m_lineDelta = 0;
        m_closed = false;
    }

    void Flush()
    {
        if (m_edits.empty()) return;
        if (!m_down) std::reverse(m_edits.begin(), m_edits.end());
        QString result;
        qsizetype size = m_text.size();
        for (const Edit& e : m_edits) size += e.Text.size() - (e.End - e.Start);
        result.reserve(size);
        qsizetype at = 0;
        for (const Edit& e : m_edits) {
            result.append(QStringView(m_text).mid(at, e.Start - at));
            result.append(e.Text);
            at = e.End;
        }
        result.append(QStringView(m_text).mid(at));
        m_text = std::move(result);
        Rebase();
    }

private:
    // The offset in the base text, and whether the character lay beyond its line's end.
    std::pair<qsizetype, bool> OffsetOf(std::int64_t line, std::int64_t character)
    {
        qsizetype start = 0, end = 0;
        if (!m_index.Line(line, start, end)) return {m_text.size(), true};
        return {start + std::min<qsizetype>(character, end - start), character > end - start};
    }
    // Before every edit of the run the text is still the base text.
    std::optional<std::pair<qsizetype, qsizetype>> Above(const Position& from, const Position& to)
    {
        const auto [start, startClamped] = OffsetOf(from.Line, from.Character);
        const auto [end, endClamped] = OffsetOf(to.Line, to.Character);
        if (end < start) return std::nullopt;
        // A character past the end of the line the topmost edit starts on may lie inside
        // the text that edit put there.
        if (!m_edits.empty()) {
            const qsizetype top = m_edits.back().Start;
            if (end > top || (end == top && endClamped) || (start == top && startClamped)) return std::nullopt;
        }
        return std::pair{start, end};
    }
    // On a line below the last edit's end, the base text's lines are shifted by the line
    // breaks the run added or took away.
    std::optional<std::pair<qsizetype, qsizetype>> Below(const Position& from, const Position& to)
    {
        if (m_edits.empty()) return Above(from, to);
        const std::int64_t lastLine = m_index.LineOf(m_edits.back().End) + m_lineDelta;
        if (from.Line <= lastLine) return std::nullopt;
        const auto [start, startClamped] = OffsetOf(from.Line - m_lineDelta, from.Character);
        const auto [end, endClamped] = OffsetOf(to.Line - m_lineDelta, to.Character);
        if (end < start || start < m_edits.back().End) return std::nullopt;
        return std::pair{start, end};
    }

    QString& m_text;
    LineIndex m_index;
    std::vector<Edit> m_edits;
    bool m_down = true;
    std::int64_t m_lineDelta = 0;
    bool m_closed = false;
};

}  // namespace

int ApplyContentChanges(QString& text, const QJsonArray& changes)
{
    int malformed = 0;
    EditRun run(text);
    for (const QJsonValue value : changes) {
        const QJsonObject change = value.toObject();
        const QJsonValue newText = change.value(u"text");
        if (!newText.isString()) {
            ++malformed;
            continue;
        }
        if (!change.contains(u"range")) {
            run.Flush();
            text = newText.toString();
            run.Rebase();
            continue;
        }
        const QJsonObject range = change.value(u"range").toObject();
        const auto from = ReadPosition(range.value(u"start"));
        const auto to = ReadPosition(range.value(u"end"));
        if (!from || !to) {
            ++malformed;
            continue;
        }
        if (!run.Add(*from, *to, newText.toString())) {
            run.Flush();
            if (!run.Add(*from, *to, newText.toString())) ++malformed;  // its end lies before its start
        }
        if (run.Closed()) run.Flush();
    }
    run.Flush();
    return malformed;
}
