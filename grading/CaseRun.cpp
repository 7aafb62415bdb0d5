// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/CaseRun.h"

#include "checks/RunChecks.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/MemoryMap.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "grading/CaseChecks.h"
#include "grading/CasePump.h"
#include "grading/MachineRules.h"
#include "grading/OutputLimit.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <random>

namespace q5 {

namespace {

// Program output quoted in a reason: control characters made visible, long text cut.
constexpr qsizetype ShownCharacters = 200;
// Error lines a result keeps of each case: enough to explain it, few enough for a course.
constexpr std::size_t KeptMessages = 10;

}  // namespace

// Quotes text for a reason on a single line. The cut counts characters of the input, not of the
// escaped form, so 200 newlines are all shown and take 400 characters between the quotes.
QString ShownText(const QString& text)
{
    QString shown = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size() && i < ShownCharacters; ++i) {
        const QChar c = text[i];
        if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'"' || c == u'\\')
            shown += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    shown += u'"';
    // Exactly 200 characters are shown whole and unmarked; the 201st brings the mark.
    if (text.size() > ShownCharacters) shown += QStringLiteral(" (gekürzt)");
    return shown;
}

QString EndName(RunEnd end)
{
    switch (end) {
    case RunEnd::Halt: return QStringLiteral("HALT");
    case RunEnd::Limit: return QStringLiteral("Befehlsgrenze erreicht");
    case RunEnd::EmulatorError: return QStringLiteral("Emulatorfehler");
    case RunEnd::OutputLimit: return QStringLiteral("Ausgabegrenze erreicht");
    case RunEnd::Any: break;
    }
    return QStringLiteral("angehalten");
}

// The order decides when several causes hold: the output limit goes before the instruction limit,
// and both before the machine's own stop cause. A run that reached its limit is thus reported as
// such whatever LastStop says. Any is left for a stop with none of these causes.
RunEnd EndOf(const Machine& machine, bool limitReached, bool outputLimitReached)
{
    if (outputLimitReached) return RunEnd::OutputLimit;
    if (limitReached) return RunEnd::Limit;
    if (machine.LastStop == StopCause::Halt) return RunEnd::Halt;
    if (machine.LastStop == StopCause::EmulatorError) return RunEnd::EmulatorError;
    return RunEnd::Any;
}

namespace {

// How a run ended, with what a student needs to find the cause: the first error line, or
// where the machine stood when the limit stopped it (the loop that never ended).
QString ActualEnd(RunEnd end, const Machine& machine, const CaseResult& result)
{
    // Reads OutputLimit, Messages and Instructions from the result, so the caller must have filled
    // them in already.
    QString actual = EndName(end);
    if (end == RunEnd::OutputLimit) actual += QStringLiteral(" (mehr als %1 Zeichen)").arg(result.OutputLimit);
    if (end == RunEnd::EmulatorError && !result.Messages.isEmpty())
        actual += QStringLiteral(": ") + result.Messages.first();
    if (end == RunEnd::Limit) {
        // The PC is the instruction the run would have gone on with. If no source line belongs to
        // its address, the reason says it lies outside the submission.
        const Word line = machine.AddressLines[machine.PC];
        actual += QStringLiteral(" (%1 Befehle, bei %2")
                      .arg(result.Instructions)
                      .arg(FormatWord(*machine.Options, machine.PC));
        actual += line == NoLine ? QStringLiteral(", außerhalb der Abgabe)") : QStringLiteral(", Zeile %1)").arg(line);
    }
    return actual;
}

// Adds one reason for each expectation that fails and never returns early, so a student sees all
// the differences of a run at once. Expectations the case leaves unset are skipped. The reasons
// come in the fixed order of the blocks below.
void Check(const CaseExpectation& expect, const Machine& machine, RunEnd end, const QRegularExpression* pattern,
           CaseResult& result)
{
    const OptionSet& options = *machine.Options;
    QStringList& failures = result.Failures;
    if (expect.End != RunEnd::Any && end != expect.End)
        failures
            << QStringLiteral("Ende: erwartet %1, war %2").arg(EndName(expect.End), ActualEnd(end, machine, result));

    // The terminal text is built once for both comparisons, and only if one is asked for.
    if (expect.Terminal || pattern) {
        const QString terminal = TerminalTextOf(machine.Terminal.Lines);
        if (expect.Terminal && terminal != *expect.Terminal)
            failures << QStringLiteral("Terminal: erwartet %1, war %2")
                            .arg(ShownText(*expect.Terminal), ShownText(terminal));
        // The pattern may match anywhere in the text; it must bring its own anchors to cover the
        // whole.
        if (pattern && !pattern->match(terminal).hasMatch())
            failures << QStringLiteral("Terminal passt nicht zu /%1/: %2").arg(pattern->pattern(), ShownText(terminal));
    }
    for (const RegisterValue& reg : expect.Registers) {
        const Word actual = RegisterOfRow(machine, reg.Row);
        if (actual != reg.Value)
            failures << QStringLiteral("%1: erwartet %2, war %3")
                            .arg(RegisterRowName(reg.Row), FormatWord(options, reg.Value), FormatWord(options, actual));
    }
    for (const MemoryValues& words : expect.Memory) {
        for (std::size_t i = 0; i < words.Words.size(); ++i) {
            // Addresses count bytes and a word takes two, so the third word (i = 2) lies at
            // Address + 4.
            const auto address = static_cast<Word>(words.Address + 2 * i);
            const Word actual = PeekWord(machine, address);
            if (actual != words.Words[i])
                failures << QStringLiteral("Speicher %1: erwartet %2, war %3")
                                .arg(FormatWord(options, address), FormatWord(options, words.Words[i]),
                                     FormatWord(options, actual));
        }
    }
    if (expect.Display && machine.DisplayValue != *expect.Display)
        failures << QStringLiteral("Anzeige: erwartet %1, war %2")
                        .arg(FormatWord(options, *expect.Display), FormatWord(options, machine.DisplayValue));
    if (expect.Carry && machine.Carry != *expect.Carry)
        failures << QStringLiteral("Carry: erwartet %1, war %2").arg(int(*expect.Carry)).arg(int(machine.Carry));
    // Compares all lines the machine holds, not the shortened list in result.Messages, so an
    // eleventh line still counts.
    if (expect.Messages) {
        const QStringList actual(machine.Messages.Lines.begin(), machine.Messages.Lines.end());
        if (actual != *expect.Messages)
            failures << QStringLiteral("Emulatormeldungen: erwartet %1, waren %2")
                            .arg(ShownText(expect.Messages->join(u'\n')), ShownText(actual.join(u'\n')));
    }
    // The maximum itself is allowed: with 500 expected, 500 instructions pass and 501 fail.
    if (expect.MaxInstructions && result.Instructions > *expect.MaxInstructions)
        failures << QStringLiteral("Befehle: höchstens %1 erwartet, ausgeführt %2")
                        .arg(*expect.MaxInstructions)
                        .arg(result.Instructions);
}

// Registers and the RAM words the code does not load, filled from the case's own seed so
// the values do not depend on which thread runs it.
void RandomStart(Machine& machine, const CodeList& code, std::uint32_t seed, std::size_t caseIndex)
{
    // Seed and case index together start the generator, so cases of one plan get different values
    // while a repeated run gets the same ones. The standard fixes the output of both seed_seq and
    // mt19937, so it does not change with the library either.
    std::seed_seq seeds{seed, std::uint32_t(caseIndex)};
    std::mt19937 random(seeds);
    // Marks the words the code fills, found by walking the list as the loader must: an origin
    // moves the address and takes no word, any other item takes one word.
    std::bitset<MemoryWords> loaded;
    Word address = 0;
    for (const CodeItem& item : code) {
        if (item.IsOrigin) {
            address = item.Value;
            continue;
        }
        loaded.set(MemoryIndex(address));
        address = static_cast<Word>(address + 2);
    }
    // The order of the draws is part of the result: R0 to R15 take the first sixteen numbers, then
    // memory takes the rest by rising address. Changing it would give each seeded case another
    // start.
    for (int r = 0; r < 16; ++r)
        WriteRegisterRow(machine, *RegisterRowOf(QStringLiteral("R%1").arg(r)), Word(random()));
    // A loaded word draws no number, so the values of the words behind it depend on how many words
    // the code loads.
    for (std::uint32_t word = MemoryIndex(RamStart); word < MemoryWords; ++word)
        if (!loaded.test(word)) PokeWord(machine, static_cast<Word>(word * 2), Word(random()));
}

// The checks watch the case's run from its start, told what the case knows of it.
void StartChecks(std::optional<RunChecks>& checks, Machine& machine, const TestCase& testCase, const CodeList& code)
{
    // The checks are built inside the caller's optional because the machine keeps a pointer to
    // them for the whole run. The observer is set last, after they have been told about the start.
    RunChecks& started = checks.emplace(machine);
    started.SetInterruptSources(CaseInterruptSources(testCase));
    CountCaseStart(started, machine, testCase, code);
    machine.Observer = &started;
}

}  // namespace

// Each line gets a newline, the last one too: the single line "Hallo" becomes "Hallo\n", and an
// expected terminal text must contain it. No lines give an empty text.
QString TerminalTextOf(const std::deque<QString>& lines)
{
    QString text;
    for (const QString& line : lines) text += line + u'\n';
    return text;
}

// Later steps overwrite earlier ones, so their order matters: load the code, fill the rest with
// random values, then set what the case asks for. A case that sets R3 therefore keeps its value
// under a random seed, and its memory values may replace loaded words.
void PrepareCase(Machine& machine, const TestPlan& plan, const TestCase& testCase,
                 const AssembledSubmission& submission)
{
    OpenEmulator(machine, submission.Code);
    machine.PC = submission.Start;
    machine.BreakOnError = plan.BreakOnError;
    if (plan.RandomSeed) {
        // The case is found by its address, so testCase must be an element of plan.Cases. A copy
        // would get the index Cases.size() and with it other random values.
        const std::size_t index = std::size_t(
            std::find_if(plan.Cases.begin(), plan.Cases.end(), [&](const TestCase& c) { return &c == &testCase; }) -
            plan.Cases.begin());
        RandomStart(machine, submission.Code, *plan.RandomSeed, index);
    }
    for (const RegisterValue& reg : testCase.Registers) WriteRegisterRow(machine, reg.Row, reg.Value);
    for (const MemoryValues& words : testCase.Memory)
        for (std::size_t i = 0; i < words.Words.size(); ++i)
            PokeWord(machine, static_cast<Word>(words.Address + 2 * i), words.Words[i]);
}

// Instructions, Messages and OutputLimit go in before Check, which quotes them in its reasons.
CaseResult CaseResultOf(const TestCase& testCase, const Machine& machine, RunEnd end, std::uint64_t instructions,
                        const QRegularExpression* pattern)
{
    CaseResult result;
    result.Instructions = instructions;
    // Of 25 lines the first 10 are kept, of 3 all 3.
    const std::size_t kept = std::min(machine.Messages.Lines.size(), KeptMessages);
    result.Messages = QStringList(machine.Messages.Lines.begin(), machine.Messages.Lines.begin() + qsizetype(kept));
    result.OutputLimit = testCase.OutputLimit;
    Check(testCase.Expect, machine, end, pattern, result);
    result.Passed = result.Failures.isEmpty();
    return result;
}

// Runs one case on a machine of its own, so nothing carries over from case to case. A null pattern
// means that the terminal is not matched against one.
CaseResult RunCase(const TestPlan& plan, const TestCase& testCase, const AssembledSubmission& submission,
                   const QRegularExpression* pattern)
{
    const auto machine = std::make_unique<Machine>(plan.Options, submission.ExtendedOps);
    // The pump refers to testCase.Input instead of copying it, so the case must stay unchanged
    // until the run is over.
    CasePump pump(*machine, testCase);
    machine->Pump = &pump;
    OutputLimit output(*machine, testCase.OutputLimit);
    machine->View = &output;
    PrepareCase(*machine, plan, testCase, submission);
    std::optional<RunChecks> checks;
    // An expected empty list also starts the checks, since it demands that no hint is found. They
    // start after PrepareCase because they need the machine as the case begins.
    if (testCase.Expect.Hints) StartChecks(checks, *machine, testCase, submission.Code);
    Run(*machine);
    machine->Observer = nullptr;
    CaseResult result = CaseResultOf(testCase, *machine, EndOf(*machine, pump.LimitReached(), output.Reached()),
                                     machine->InstructionCount, pattern);
    // Comes after CaseResultOf, as it adds to that result's failures and settles Passed again.
    if (checks) CheckCaseHints(testCase, checks->Hints(), result);
    return result;
}

}  // namespace q5
