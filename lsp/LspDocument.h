// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

#include <QString>

#include <optional>

namespace q5 {
struct OptionSet;
}

// One open document of `q5 lsp`: its text as the client last sent it and the analysis of
// that text.
struct LspDocument {
    // Larger documents are kept in step but not analysed: an analysis grows with the text
    // and must never hold up the next message for long.
    static constexpr qsizetype MaxAnalysedCharacters = 4 * 1024 * 1024;

    QString Text;
    std::int64_t Version = 0;
    QStringList Lines;                           // as the assembler reads them
    std::optional<q5::SourceAnalysis> Analysis;  // none when the text is too large

    // Splits the text into lines and analyses it.
    void Analyse(const q5::OptionSet& options);
};
