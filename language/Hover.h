// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

#include <optional>

namespace q5 {

struct HoverText {
    std::int32_t Line = 0;    // 1-based
    ColumnSpan Columns = {};  // the token explained
    QString Text;             // German, plain text, lines separated by \n
};

// For a mnemonic or directive its operand form, encoding and explanation; for a label its
// value and the line that defines it; for a number its value in decimal, hexadecimal and
// binary. Nothing elsewhere.
std::optional<HoverText> HoverAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column);

}  // namespace q5
