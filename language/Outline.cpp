// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Outline.h"

#include "isa/Mnemonics.h"

#include <algorithm>
#include <optional>

namespace q5 {

namespace {

// Derives the foldable ranges and the two-level outline from an analysed source. Both start from
// LocalBlocks, which pairs the .LOCAL and .ENDLOCAL lines. Outline then walks the lines once,
// hangs local labels under the block that is open and ends each label where the next entry of its
// level begins, while KindOfLabel looks ahead for the statement that decides a label's kind.
// Throughout, a Last of 0 marks a range whose end is not yet known, which works because lines
// count from 1.
const SourceToken* FirstOfKind(const SourceAnalysis& analysis, std::int32_t line, bool (*wanted)(TokenKind))
{
    const LineTokens& range = analysis.Lines[line - 1];
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i)
        if (wanted(analysis.Tokens[i].Kind)) return &analysis.Tokens[i];
    return nullptr;
}

bool IsStatementKind(TokenKind kind) { return kind == TokenKind::Mnemonic || kind == TokenKind::Directive; }

bool IsWholeLineComment(const SourceAnalysis& analysis, std::int32_t line)
{
    const LineTokens& range = analysis.Lines[line - 1];
    // The count is tested first, as an empty line has no token to look at. A label or statement
    // before the comment makes the count larger than 1.
    return range.Count == 1 && analysis.Tokens[range.First].Kind == TokenKind::Comment;
}

// Gives the table position of an instruction as well; callers compare it with the directive
// constants.
int DirectiveOn(const SourceAnalysis& analysis, std::int32_t line)
{
    const SourceToken* statement = FirstOfKind(analysis, line, IsStatementKind);
    return statement ? statement->Mnemonic : NoMnemonic;
}

OutlineKind KindOfLabel(const SourceAnalysis& analysis, std::int32_t line)
{
    const auto lines = std::int32_t(analysis.Lines.size());
    for (std::int32_t l = line; l <= lines; ++l) {
        const SourceToken* statement = FirstOfKind(analysis, l, IsStatementKind);
        if (!statement) continue;
        if (statement->Kind == TokenKind::Mnemonic) return OutlineKind::Code;
        const int d = statement->Mnemonic;
        if (d == DirectiveDEFW || d == DirectiveDEFS || d == DirectiveASCII || d == DirectiveASSHO)
            return OutlineKind::Data;
        if (d == DirectiveEQU) return OutlineKind::Constant;
        // .LOCAL, .ENDLOCAL and .EXTOP don't decide and the search goes on; other directives, such
        // as .PUSH, count as code.
        if (d != DirectiveLOCAL && d != DirectiveENDLOCAL && d != DirectiveEXTOP) return OutlineKind::Code;
    }
    return OutlineKind::Code;
}

std::vector<LineRange> LocalBlocks(const SourceAnalysis& analysis)
{
    std::vector<LineRange> blocks;
    const auto lines = std::int32_t(analysis.Lines.size());
    for (std::int32_t line = 1; line <= lines; ++line) {
        const int directive = DirectiveOn(analysis, line);
        if (directive == DirectiveLOCAL) {
            if (!blocks.empty() && blocks.back().Last == 0) blocks.back().Last = line - 1;
            blocks.push_back({line, 0});
        } else if (directive == DirectiveENDLOCAL && !blocks.empty() && blocks.back().Last == 0) {
            // An .ENDLOCAL with no open block is ignored.
            blocks.back().Last = line;
        }
    }
    if (!blocks.empty() && blocks.back().Last == 0) blocks.back().Last = lines;
    return blocks;
}

}  // namespace

std::vector<LineRange> FoldingRanges(const SourceAnalysis& analysis)
{
    std::vector<LineRange> ranges = LocalBlocks(analysis);
    const auto lines = std::int32_t(analysis.Lines.size());
    for (std::int32_t line = 1; line <= lines;) {
        std::int32_t last = line;
        while (last <= lines && IsWholeLineComment(analysis, last)) ++last;
        if (last - line >= 2) ranges.push_back({line, last - 1});
        // On a line that is no comment last equals line, so the maximum is what moves the loop on.
        line = std::max(last, line + 1);
    }
    // The comment runs were appended behind the blocks. No two ranges share a first line, since a
    // .LOCAL line is no whole-line comment, so the unstable sort has no ties to reorder.
    std::sort(ranges.begin(), ranges.end(), [](const LineRange& a, const LineRange& b) { return a.First < b.First; });
    return ranges;
}

std::vector<OutlineEntry> Outline(const SourceAnalysis& analysis)
{
    std::vector<OutlineEntry> top;
    const std::vector<LineRange> blocks = LocalBlocks(analysis);
    std::size_t nextBlock = 0;
    std::optional<std::size_t> openBlock;  // its index in top, which grows meanwhile
    const auto lines = std::int32_t(analysis.Lines.size());
    const auto spelling = [&](int symbol) {
        // The reference keeps the temporary QString alive until the lambda returns.
        const QString& written = symbol < int(analysis.Spellings.size()) ? analysis.Spellings[symbol] : QString();
        return written.isEmpty() ? analysis.Symbols[symbol].Name : written;
    };
    // An entry's lines run to the line before the next entry at its level.
    const auto close = [](std::vector<OutlineEntry>& level, std::int32_t line) {
        // Blocks are passed over because they got their end from LocalBlocks.
        if (!level.empty() && level.back().Kind != OutlineKind::Block && level.back().Lines.Last == 0)
            level.back().Lines.Last = line - 1;
    };
    for (std::int32_t line = 1; line <= lines; ++line) {
        // Must run before the next block is opened: when one .LOCAL directly follows another
        // block, the old children need their end first.
        if (openBlock && line > top[*openBlock].Lines.Last) {
            close(top[*openBlock].Children, line);
            openBlock.reset();
        }
        // Blocks come in ascending order, so one running index is enough.
        if (nextBlock < blocks.size() && blocks[nextBlock].First == line) {
            close(top, line);
            // Never null here, as LocalBlocks found the .LOCAL on this line by the same lookup.
            const SourceToken* directive = FirstOfKind(analysis, line, IsStatementKind);
            top.push_back(
                {QStringLiteral(".LOCAL"), OutlineKind::Block, 0, {line, directive->Columns}, blocks[nextBlock], {}});
            openBlock = top.size() - 1;
            ++nextBlock;
        }
        const SourceToken* label = FirstOfKind(analysis, line, IsDefinitionKind);
        // Skips a duplicate definition, whose symbol belongs to an earlier or other line, and a
        // label without a symbol.
        if (!label || label->Symbol < 0 || analysis.Symbols[label->Symbol].Line != line) continue;
        const Symbol& symbol = analysis.Symbols[label->Symbol];
        // An ordinary label inside a block goes to the top level, next to the block. The reference
        // is taken anew for each line because top may have moved its entries.
        std::vector<OutlineEntry>& level =
            openBlock && label->Kind == TokenKind::LocalLabel ? top[*openBlock].Children : top;
        close(level, line);
        const OutlineKind kind = symbol.IsLabel ? KindOfLabel(analysis, line) : OutlineKind::Constant;
        level.push_back({spelling(label->Symbol), kind, symbol.Value, {line, label->Columns}, {line, 0}, {}});
    }
    // A block that reaches the last line never meets a line beyond it, so its children are ended
    // here.
    if (openBlock) close(top[*openBlock].Children, top[*openBlock].Lines.Last + 1);
    // One past the end, so the last label runs to the last line: labels on 5 and 9 of 12 lines get
    // 5 to 8 and 9 to 12.
    close(top, lines + 1);
    return top;
}

}  // namespace q5
