// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/Navigation.h"

#include <variant>

namespace q5 {

// Where a rename at the cursor would apply: the label token there and its name as written.
struct RenameTarget {
    SourceLocation Place;
    QString Name;
};

// A refusal, in German, for the user.
struct RenameRefusal {
    QString Text;
};

// The label at the cursor, if it can be renamed: a defined label or equate, not a register,
// a mnemonic or a number.
std::variant<RenameTarget, RenameRefusal> PrepareRename(const SourceAnalysis& analysis, std::int32_t line,
                                                        qsizetype column);

// Every place to rewrite (the definition and each use) when the label at the cursor is
// renamed to newName; a local label stays inside its block. Refused for names that are no
// label, that a register or mnemonic already takes, or that would clash with another symbol.
std::variant<std::vector<SourceLocation>, RenameRefusal> Rename(const SourceAnalysis& analysis, std::int32_t line,
                                                                qsizetype column, const QString& newName);

}  // namespace q5
