// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/ExpectationText.h"

#include "emulator/FormatWord.h"
#include "emulator/RegisterRows.h"
#include "grading/CaseChecks.h"
#include "grading/CaseRun.h"

namespace q5 {

// Turns what a case expects of its run into German lines, in the fixed order of the code below. An
// expectation that is not set adds no line, so a case without any gives an empty list. Numbers go
// through FormatWord with the caller's options.
QStringList ExpectationLines(const TestCase& testCase, const OptionSet& options)
{
    const CaseExpectation& expect = testCase.Expect;
    QStringList lines;
    if (expect.End != RunEnd::Any) lines << QStringLiteral("Ende: ") + EndName(expect.End);
    if (expect.Terminal) lines << QStringLiteral("Terminal: ") + ShownText(*expect.Terminal);
    if (expect.TerminalPattern) lines << QStringLiteral("Terminal passt zu /%1/").arg(*expect.TerminalPattern);
    for (const RegisterValue& reg : expect.Registers)
        lines << QStringLiteral("%1: %2").arg(RegisterRowName(reg.Row), FormatWord(options, reg.Value));
    // Each block takes one line, however many words it holds: three words give "Speicher A: w1 w2
    // w3", with the address named once.
    for (const MemoryValues& words : expect.Memory) {
        QStringList values;
        for (const Word word : words.Words) values << FormatWord(options, word);
        lines << QStringLiteral("Speicher %1: %2").arg(FormatWord(options, words.Address), values.join(u' '));
    }
    // Here and below it counts whether a value is set, not what it is: an expected 0 still gets
    // its line.
    if (expect.Display) lines << QStringLiteral("Anzeige: ") + FormatWord(options, *expect.Display);
    if (expect.Carry) lines << QStringLiteral("Carry: %1").arg(int(*expect.Carry));
    if (expect.Messages) lines << QStringLiteral("Emulatormeldungen: ") + ShownText(expect.Messages->join(u'\n'));
    if (expect.MaxInstructions) lines << QStringLiteral("Befehle: höchstens %1").arg(*expect.MaxInstructions);
    if (expect.Hints) lines << QStringLiteral("Prüfhinweise: ") + HintKinds(*expect.Hints);
    return lines;
}

}  // namespace q5
