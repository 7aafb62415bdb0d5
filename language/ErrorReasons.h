// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

namespace q5 {

struct OptionSet;

// Why the assembler refused a line, where the tokens tell: the range a number must lie in,
// the registers that exist, how far a branch reaches, that an .EQU value must be known above
// its line. Empty where the error's text says all there is. Says nothing the error list
// shows; the editor's tip adds it below the error's text.
QString ReasonFor(const SourceAnalysis& analysis, const Diagnostic& diagnostic, const OptionSet& options);

}  // namespace q5
