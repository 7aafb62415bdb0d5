// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/Navigation.h"

#include <vector>

namespace q5 {

// Lines of the source, 1-based, both ends included.
struct LineRange {
    std::int32_t First = 0;
    std::int32_t Last = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// What folds: every .LOCAL block (to its .ENDLOCAL, or to the end when it has none) and
// every run of two or more whole-line comments; in source order.
std::vector<LineRange> FoldingRanges(const SourceAnalysis& analysis);

enum class OutlineKind : std::uint8_t { Code, Data, Constant, Block };

// One entry of the outline: a label on code or on data, an equate, or a .LOCAL block with
// the local labels defined in it as its children.
struct OutlineEntry {
    QString Name;  // as defined; a block is ".LOCAL"
    OutlineKind Kind = OutlineKind::Code;
    std::int32_t Value = 0;
    SourceLocation Selection;  // the label, or the .LOCAL directive
    LineRange Lines;           // a label up to the next label or block; a block to its end
    std::vector<OutlineEntry> Children;
};

// The outline of the source in source order. A label is on code when the first statement
// from its line on is an instruction, on data when it is a directive that places words.
std::vector<OutlineEntry> Outline(const SourceAnalysis& analysis);

}  // namespace q5
