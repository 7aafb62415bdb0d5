// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

#include <vector>

namespace q5 {

// A fix for one diagnostic whose repair is certain: replace Columns of Line with Text.
struct QuickFix {
    QString Title;  // German, as the editor lists it
    std::int32_t Line = 0;
    ColumnSpan Columns = {};
    QString Text;
    std::size_t Diagnostic = 0;  // index in SourceAnalysis::Diagnostics
};

// The fixes for the diagnostics on lines first..last: a comma missing between two
// registers, and a mnemonic one edit away from exactly one real mnemonic (in the case it was
// typed in). Nothing is guessed: where two repairs could be meant, none is offered.
std::vector<QuickFix> QuickFixesFor(const SourceAnalysis& analysis, const QStringList& lines, std::int32_t first,
                                    std::int32_t last);

}  // namespace q5
