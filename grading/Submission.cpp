// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Submission.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "assembler/SourceReader.h"
#include "emulator/MemoryMap.h"
#include "grading/Fixture.h"

#include <QCryptographicHash>

#include <bitset>
#include <memory>

namespace q5 {

namespace {

using WordSet = std::bitset<0x8000>;  // by word address: byte address / 2

// The words a code list places, by the line of each (lines as CodeItem keeps them).
WordSet PlacedWords(const CodeList& code, std::vector<Word>* lines = nullptr)
{
    WordSet placed;
    Word address = 0;
    for (const CodeItem& item : code) {
        if (item.IsOrigin) {
            address = item.Value;
            continue;
        }
        placed.set(address / 2);
        if (lines) (*lines)[address / 2] = item.Line;
        address = static_cast<Word>(address + 2);
    }
    return placed;
}

// Just past the submission's highest word: where the fixture goes unless it says otherwise.
Word FirstFreeAddress(const WordSet& placed)
{
    for (std::size_t word = placed.size(); word > 0; --word)
        if (placed.test(word - 1)) return static_cast<Word>(word < placed.size() ? 2 * word : 0);
    return 0;
}

// Two submissions that differ only in labels, case, layout and comments place the same
// words at the same addresses: a hint for staff to look, never a verdict.
QByteArray DigestOf(const CodeList& code)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Word address = 0;
    for (const CodeItem& item : code) {
        if (item.IsOrigin) {
            address = item.Value;
            continue;
        }
        const Word placed[2] = {address, item.Value};
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(placed), sizeof placed));
        address = static_cast<Word>(address + 2);
    }
    return hash.result();
}

// The first word the fixture places, where each case starts.
Word StartOf(const CodeList& code)
{
    Word address = 0;
    for (const CodeItem& item : code) {
        if (!item.IsOrigin) return address;
        address = item.Value;
    }
    return address;
}

QString LabelOf(const QString& line) { return line.section(u':', 0, 0).trimmed(); }

// A source line as a message quotes it: without its comment and runs of blanks.
QString QuotedLine(const QString& line) { return line.section(u';', 0, 0).simplified(); }

const Symbol* FindSymbol(const std::vector<Symbol>& symbols, const QString& name)
{
    for (const Symbol& symbol : symbols)
        if (symbol.Name == name) return &symbol;
    return nullptr;
}

// What a submission did to the fixture: its own names missing or defined twice, its words
// on the fixture's. Everything else the fixture reports keeps the fixture's line.
void ExplainFixtureErrors(const TestPlan& plan, const FixtureAssembly& fixture, const std::vector<Symbol>& known,
                          std::vector<SubmissionError>& errors)
{
    QStringList missing;
    for (const FixtureError& error : fixture.Errors) {
        const QString line = plan.Fixture.value(error.Line - 1);
        if (error.Code == InvalidValue) {
            const QStringList names = UndefinedNames(line, fixture.Labels, known);
            for (const QString& name : names)
                if (!missing.contains(name)) missing << name;
            if (!names.isEmpty()) continue;
        }
        const QString label = LabelOf(line);
        if (const Symbol* own = error.Code == DuplicateLabel ? FindSymbol(known, label.toUpper()) : nullptr) {
            errors.push_back({own->Line, false,
                              QStringLiteral("Das Label %1 ist auch im Testrahmen definiert (dort Zeile %2)")
                                  .arg(label)
                                  .arg(error.Line)});
            continue;
        }
        errors.push_back({error.Line, true, error.Text});
    }
    for (const QString& name : missing)
        errors.push_back(
            {0, false,
             QStringLiteral("Die Abgabe definiert das Label %1 nicht; der Testrahmen ruft es auf").arg(name)});
}

}  // namespace

AssembledSubmission AssembleSubmission(const QString& path, const TestPlan& plan)
{
    const SourceRead source = ReadSource(path);
    if (!source.Error.isEmpty()) {
        AssembledSubmission result;
        result.ReadError = source.Error;
        return result;
    }
    return AssembleSubmissionLines(source.Lines, path, plan);
}

AssembledSubmission AssembleSubmissionLines(const QStringList& sourceLines, const QString& path, const TestPlan& plan)
{
    AssembledSubmission result;
    // The assembler's tables are large; keep them off the worker's stack. The submission is
    // assembled on its own, so its addresses and line numbers are the ones its author sees.
    const auto assembler = std::make_unique<Assembler>();
    assembler->SourceFileName = path;
    const AssembleOutcome outcome = AssembleSource(*assembler, sourceLines, plan.Options);
    for (const ErrorEntry& entry : assembler->Errors.Entries)
        result.Errors.push_back({entry.Line, false, ErrorText(entry.Code)});
    result.Pass1Aborted = outcome.Pass1Aborted;
    result.Code = std::move(assembler->Code);
    result.ExtendedOps = assembler->ExtendedOps;
    result.CodeDigest = DigestOf(result.Code);

    if (!plan.Fixture.isEmpty()) {
        std::vector<Word> lines(0x8000, NoLine);
        const WordSet own = PlacedWords(result.Code, &lines);
        const std::vector<Symbol>& known = assembler->Symbols.All();
        const FixtureAssembly fixture = AssembleFixture(plan, known, FirstFreeAddress(own));
        ExplainFixtureErrors(plan, fixture, known, result.Errors);
        const WordSet overlap = own & PlacedWords(fixture.Code);
        for (std::size_t word = 0; word < overlap.size() && result.Errors.empty(); ++word) {
            if (!overlap.test(word)) continue;
            const std::int32_t line = lines[word];
            result.Errors.push_back({line, false,
                                     QStringLiteral("Die Abgabe überschreibt den Testrahmen (Zeile %1: %2)")
                                         .arg(line)
                                         .arg(QuotedLine(sourceLines.value(line - 1)))});
        }
        result.Start = StartOf(fixture.Code);
        result.Code.insert(result.Code.end(), fixture.Code.begin(), fixture.Code.end());
        result.ExtendedOps = result.ExtendedOps || fixture.ExtendedOps;
    }
    if (result.Pass1Aborted || !result.Errors.empty()) {
        result.State = SubmissionState::NotAssembled;
        result.Code = CodeList();
        return result;
    }
    result.State = SubmissionState::Assembled;
    return result;
}

}  // namespace q5
