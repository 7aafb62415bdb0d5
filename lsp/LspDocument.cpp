// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspDocument.h"

#include "assembler/SourceText.h"

using namespace q5;

// Refreshes Lines whatever the size; text over the limit also loses its older analysis, so none is
// stale.
void LspDocument::Analyse(const OptionSet& options)
{
    Lines = SplitEditorLines(Text);
    if (Text.size() > MaxAnalysedCharacters)
        Analysis.reset();
    else
        Analysis = AnalyseSource(Lines, options);
}
