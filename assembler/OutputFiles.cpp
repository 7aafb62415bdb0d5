// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/OutputFiles.h"

#include "assembler/Assembler.h"
#include "assembler/Values.h"
#include "isa/AddressSpace.h"

namespace q5 {

namespace {

// Builds the contents of the output files in memory from the finished code list and symbol table;
// nothing is written to disk here. WalkCodeList turns the list of origins and words into address
// and word pairs, and each builder passes it a visitor that formats one line. The image files use
// byte addresses, the code and simulation files word addresses.
void AppendLine(QByteArray& file, const QString& line)
{
    file.append(line.toLatin1());  // every line of these files is ASCII except label names
    file.append('\n');
}

// Calls visit(address, word) for each word of the code list. Byte addresses advance by 2;
// word addresses by 1, an origin's byte address halved first.
template <typename Visit> void WalkCodeList(const CodeList& code, bool wordAddresses, Visit visit)
{
    // Words before the first origin are placed from address 0.
    Word address = 0;
    for (const CodeItem& item : code) {
        if (item.IsOrigin) {
            // An origin emits nothing and only moves the address: byte address 0x0100 becomes word
            // address 0x0080.
            address = wordAddresses ? static_cast<Word>(item.Value >> 1) : item.Value;
            continue;
        }
        visit(address, item.Value);
        address = static_cast<Word>(address + (wordAddresses ? 1 : 2));
    }
}

QString Binary(unsigned value, int digits)
{
    // Pads with zeros on the left, then cuts to the lowest digits, so the result has exactly
    // `digits` characters: 5 in 4 digits is 0101.
    return QString::number(value, 2).rightJustified(digits, u'0').right(digits);
}

}  // namespace

QString BaseNameOf(const QString& sourceFileName)
{
    const qsizetype dot = sourceFileName.lastIndexOf(u'.');
    if (dot < 0) return sourceFileName;
    const QString extension = sourceFileName.mid(dot + 1);
    const auto isAsciiNoCase = [&](const char* expected) {
        if (extension.size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            const char16_t c = extension[i].unicode();
            // Raises only a..z, so letters outside ASCII that Unicode would map to A..Z do not
            // match.
            const char16_t upper = (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
            if (upper != char16_t(expected[i])) return false;
        }
        return true;
    };
    // Only the last extension is removed: a.b.asm gives a.b, while a.txt stays a.txt.
    return isAsciiNoCase("ASM") || isAsciiNoCase("ZSM") ? sourceFileName.left(dot) : sourceFileName;
}

ImageFiles BuildImageFiles(const Assembler& assembler)
{
    ImageFiles files;
    // The RAM file counts from its own start, so a word at RamStart + 2 is listed there under
    // 0002.
    WalkCodeList(assembler.Code, false, [&](Word address, Word word) {
        if (address < RamStart)
            AppendLine(files.Rom, Hex4(address) + u':' + Hex4(word));
        else
            AppendLine(files.Ram, Hex4(address - RamStart) + u':' + Hex4(word));
    });
    // Labels newest first, each with its full address; equates are not written.
    const auto& symbols = assembler.Symbols.All();
    for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
        if (!it->IsLabel) continue;
        // Encoded as UTF-8 and appended directly, since AppendLine would convert the name to
        // Latin-1 and lose characters outside it.
        const QByteArray line = ("#label   " + Hex4(it->Value) + "   " + it->Name).toUtf8() + '\n';
        (it->Value < RamStart ? files.Rom : files.Ram).append(line);
    }
    return files;
}

QByteArray BuildCodeFile(const Assembler& assembler)
{
    QByteArray file;
    WalkCodeList(assembler.Code, true, [&](Word address, Word word) {
        AppendLine(file, u'$' + Hex4(address) + QStringLiteral("  $") + Hex4(word));
    });
    return file;
}

QByteArray BuildSimulationRam(const Assembler& assembler)
{
    QByteArray file;
    WalkCodeList(assembler.Code, true, [&](Word address, Word word) {
        // Word addresses take 15 bits, because 0x10000 bytes hold 0x8000 words; the mask drops any
        // higher bit.
        AppendLine(file, Binary(address & 0x7FFF, 15) + u' ' + Binary(word, 16));
    });
    return file;
}

}  // namespace q5
