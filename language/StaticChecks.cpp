// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/StaticChecks.h"

#include "checks/RegistersRead.h"
#include "emulator/FormatWord.h"
#include "isa/AddressSpace.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"
#include "isa/Mnemonics.h"
#include "options/OptionSet.h"

#include <algorithm>
#include <optional>
#include <set>

namespace q5 {

namespace {

constexpr unsigned ReturnRegister = 15;
constexpr std::uint16_t ReturnBit = 1u << ReturnRegister;

// The instruction words of the image by byte address. A word placed twice, or by a data
// directive, is none. By word index in a flat table: the language service builds it anew
// after every change of the text.
class Image {
public:
    Image(const CodeList& code, const std::vector<int>& lineMnemonics) : m_words(0x8000)
    {
        Word address = 0;
        for (const CodeItem& item : code) {
            if (item.IsOrigin) {
                address = item.Value;
                continue;
            }
            Entry& entry = m_words[address / 2];
            const bool instruction = entry.Kind == Unplaced && MakesInstructions(lineMnemonics, item.Line);
            entry = {item.Value, item.Line, instruction ? Instruction : Other};
            address = static_cast<Word>(address + 2);
        }
    }
    bool IsInstruction(Word address) const { return m_words[address / 2].Kind == Instruction; }
    Word WordAt(Word address) const { return m_words[address / 2].Value; }
    Word LineAt(Word address) const { return m_words[address / 2].Line; }
    template <typename Visit> void ForEachInstruction(Visit visit) const
    {
        for (std::size_t index = 0; index < m_words.size(); ++index)
            if (m_words[index].Kind == Instruction) visit(static_cast<Word>(2 * index), m_words[index].Value);
    }

private:
    enum Placed : std::uint8_t { Unplaced, Instruction, Other };
    struct Entry {
        Word Value = 0;
        Word Line = 0;
        Placed Kind = Unplaced;
    };
    static bool MakesInstructions(const std::vector<int>& lineMnemonics, Word line)
    {
        if (line < 1 || line > lineMnemonics.size()) return false;
        const int mnemonic = lineMnemonics[line - 1];
        return (mnemonic >= 1 && mnemonic < DirectiveORG) || mnemonic == DirectivePUSH || mnemonic == DirectivePOP ||
            (mnemonic >= DirectivePRHEX && mnemonic <= DirectivePRNEWLINE);
    }
    std::vector<Entry> m_words;
};

Word BranchTarget(Word address, Word ir) { return static_cast<Word>(address + 2 + BranchDisplacement(ir)); }

bool IsCall(Word ir) { return GroupOf(ir) == GroupOf(BaseJSR) || GroupOf(ir) == GroupOf(BaseBSRI); }
bool IsReturn(Word ir) { return GroupOf(ir) == GroupOf(BaseJMP) && FirstOf(ir) == ReturnRegister; }

// Whether the instruction writes R15 other than as a call's return address: the general
// registers' writers of the emulator (groups 2 and 3, loads, pops, MOV Rd, SP).
bool WritesReturnRegister(Word ir, bool extendedOps)
{
    switch (GroupOf(ir)) {
    case GroupOf(BaseMOV):
    case GroupOf(BaseCMPE):
    case GroupOf(BaseLDW): return FirstOf(ir) == ReturnRegister;
    case GroupOf(ExtendedPush):
        return extendedOps && (SubOf(ir) == SubOf(ExtendedPop) || SubOf(ir) == SubOf(ExtendedMovFromSp)) &&
            FirstOf(ir) == ReturnRegister;
    default: return false;
    }
}

// Where the machine may go after the instruction at address within one subroutine or
// handler: a call goes on after it (its callee is another's), a jump through a register or
// a return ends the path. Nothing when the word is no instruction the image can follow.
struct Flow {
    bool Known = true;
    std::vector<Word> Next;
};

Flow FlowOf(Word address, Word ir, bool extendedOps, const OptionSet& options)
{
    const auto next = static_cast<Word>(address + 2);
    switch (GroupOf(ir)) {
    case GroupOf(BaseBR): return {true, {BranchTarget(address, ir)}};
    case GroupOf(BaseBT):
    case GroupOf(BaseBF): return {true, {next, BranchTarget(address, ir)}};
    case GroupOf(BaseJMP):
    case GroupOf(BaseRFI):
    case GroupOf(BaseHALT): return {true, {}};
    case GroupOf(BaseTRAP): return {options.Trap_opt, {next}};
    case GroupOf(ExtendedPush): return {extendedOps, {next}};
    default: return {true, {next}};
    }
}

QString Place(Word line) { return QStringLiteral("Zeile %1").arg(line); }

// The JSRs and BSRIs of one subroutine that overwrite its unsaved return address.
void CheckSubroutine(const Image& image, Word start, const OptionSet& options, bool extendedOps,
                     std::vector<StaticMistake>& found)
{
    // Every instruction the subroutine reaches; any it cannot follow leaves it unjudged.
    std::set<Word> reached;
    std::vector<Word> work{start};
    std::vector<Word> touching;  // instructions that read or write R15 (a save, a restore)
    while (!work.empty()) {
        const Word address = work.back();
        work.pop_back();
        if (!reached.insert(address).second) continue;
        if (!image.IsInstruction(address)) return;
        const Word ir = image.WordAt(address);
        const Flow flow = FlowOf(address, ir, extendedOps, options);
        if (!flow.Known) return;
        if (GroupOf(ir) == GroupOf(BaseJMP) && !IsReturn(ir)) return;  // a jump table, a computed jump
        if ((RegistersReadBy(ir, extendedOps) & ReturnBit) != 0 || WritesReturnRegister(ir, extendedOps))
            touching.push_back(address);
        for (const Word next : flow.Next) work.push_back(next);
    }
    // What a path through a save or restore reaches: there the return address may be kept.
    std::set<Word> afterTouch;
    for (const Word address : touching)
        for (const Word next : FlowOf(address, image.WordAt(address), extendedOps, options).Next) work.push_back(next);
    while (!work.empty()) {
        const Word address = work.back();
        work.pop_back();
        if (!reached.count(address) || !afterTouch.insert(address).second) continue;
        for (const Word next : FlowOf(address, image.WordAt(address), extendedOps, options).Next) work.push_back(next);
    }
    // The first calls on paths that touch R15 nowhere before them.
    std::set<Word> clean;
    std::vector<Word> calls;
    work.push_back(start);
    while (!work.empty()) {
        const Word address = work.back();
        work.pop_back();
        if (!clean.insert(address).second) continue;
        const Word ir = image.WordAt(address);
        if (std::find(touching.begin(), touching.end(), address) != touching.end()) continue;
        if (IsCall(ir)) {
            if (!afterTouch.count(address)) calls.push_back(address);
            continue;
        }
        for (const Word next : FlowOf(address, ir, extendedOps, options).Next) work.push_back(next);
    }
    std::sort(calls.begin(), calls.end());
    for (const Word call : calls) {
        // A JMP R15 reached from after the call with R15 left as the call set it.
        std::optional<Word> wrongReturn;
        std::set<Word> seen;
        work.assign(1, static_cast<Word>(call + 2));
        while (!work.empty()) {
            const Word address = work.back();
            work.pop_back();
            if (!reached.count(address) || !seen.insert(address).second) continue;
            const Word ir = image.WordAt(address);
            if (IsReturn(ir)) {
                if (!wrongReturn || image.LineAt(address) < image.LineAt(*wrongReturn)) wrongReturn = address;
                continue;
            }
            if (WritesReturnRegister(ir, extendedOps)) continue;
            for (const Word next : FlowOf(address, ir, extendedOps, options).Next) work.push_back(next);
        }
        if (!wrongReturn) continue;
        const Word ir = image.WordAt(call);
        const QString mnemonic = GroupOf(ir) == GroupOf(BaseJSR) ? QStringLiteral("JSR") : QStringLiteral("BSRI");
        found.push_back(
            {image.LineAt(call), CheckKind::Return,
             QStringLiteral("Dieses %1 überschreibt R15, das die Rücksprungadresse des Unterprogramms ab %2 "
                            "hält und vorher nicht gesichert wurde: JMP R15 in %3 kehrt dann nicht zum "
                            "Aufrufer zurück")
                 .arg(mnemonic, Place(image.LineAt(start)), Place(image.LineAt(*wrongReturn)))});
    }
}

// The RFIs that no path from the ISR address reaches. Calls from the handler are followed
// into their subroutines, whose JMP R15 returns.
void CheckHandlerReturns(const Image& image, const OptionSet& options, bool extendedOps,
                         std::vector<StaticMistake>& found)
{
    std::vector<Word> rfis;
    image.ForEachInstruction([&](Word address, Word ir) {
        if (GroupOf(ir) == GroupOf(BaseRFI)) rfis.push_back(address);
    });
    // A handler in RAM may be written there by the program itself; the table of "Trap ?" too.
    if (rfis.empty() || options.Trap_opt || options.MMUopt || options.IsrAddress >= RamStart) return;
    std::set<std::pair<Word, bool>> reached;  // the address, and whether inside a called subroutine
    std::vector<std::pair<Word, bool>> work{{options.IsrAddress, false}};
    while (!work.empty()) {
        const auto [address, called] = work.back();
        work.pop_back();
        if (!reached.insert({address, called}).second) continue;
        if (!image.IsInstruction(address)) {
            if (address == options.IsrAddress) break;  // no handler there at all
            return;
        }
        const Word ir = image.WordAt(address);
        const Flow flow = FlowOf(address, ir, extendedOps, options);
        if (!flow.Known) return;
        if (GroupOf(ir) == GroupOf(BaseJMP) && !(called && IsReturn(ir))) return;
        if (GroupOf(ir) == GroupOf(BaseBSRI)) return;  // its target is read at run time
        if (GroupOf(ir) == GroupOf(BaseJSR)) work.push_back({BranchTarget(address, ir), true});
        for (const Word next : flow.Next) work.push_back({next, called});
    }
    for (const Word rfi : rfis) {
        if (reached.count({rfi, false}) || reached.count({rfi, true})) continue;
        found.push_back({image.LineAt(rfi), CheckKind::InterruptHandler,
                         QStringLiteral("Kein Weg von der ISR-Adresse %1 führt zu diesem RFI: steht der "
                                        "Interrupt-Handler an der Adresse, die die Option „ISR-Adresse“ nennt?")
                             .arg(FormatWord(options, options.IsrAddress))});
    }
}

}  // namespace

std::vector<StaticMistake> FindStaticMistakes(const CodeList& code, const std::vector<int>& lineMnemonics,
                                              const OptionSet& options, bool extendedOps)
{
    std::vector<StaticMistake> found;
    if (!options.CheckReturn && !options.CheckInterruptHandler) return found;
    const Image image(code, lineMnemonics);
    if (options.CheckReturn) {
        std::set<Word> subroutines;
        image.ForEachInstruction([&](Word address, Word ir) {
            if (GroupOf(ir) == GroupOf(BaseJSR)) subroutines.insert(BranchTarget(address, ir));
        });
        for (const Word start : subroutines) CheckSubroutine(image, start, options, extendedOps, found);
    }
    if (options.CheckInterruptHandler) CheckHandlerReturns(image, options, extendedOps, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const StaticMistake& a, const StaticMistake& b) { return a.Line < b.Line; });
    return found;
}

}  // namespace q5
