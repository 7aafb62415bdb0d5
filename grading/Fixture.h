// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "assembler/SymbolTable.h"
#include "grading/TestPlan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace q5 {

// An assembler error on one of the fixture's own lines (1-based, as in the test file).
struct FixtureError {
    std::int32_t Line = 0;
    std::int32_t Code = 0;
    QString Text;
};

// The fixture assembled on its own, after a submission: the submission's symbols are known
// to it as equates, and it is placed at start unless its own .ORG places it elsewhere.
struct FixtureAssembly {
    CodeList Code;  // its items carry NoLine: the machine shows no submission line for them
    bool ExtendedOps = false;
    bool Pass1Aborted = false;
    std::vector<FixtureError> Errors;
    std::vector<Symbol> Labels;  // the fixture's own symbols, without the submission's
};

FixtureAssembly AssembleFixture(const TestPlan& plan, const std::vector<Symbol>& known, Word start);

// The names a fixture line uses as values that neither the fixture nor known defines: the
// labels a submission must provide (as the line spells them, in its order).
QStringList UndefinedNames(const QString& line, const std::vector<Symbol>& fixtureLabels,
                           const std::vector<Symbol>& known);

// The errors of a fixture that no submission could mend (an undefined name is not one of
// them): the test file's own fault, found before any submission is graded.
std::vector<FixtureError> FixtureFaults(const TestPlan& plan);

}  // namespace q5
