// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace q5 {

// Codes of the assembler's errors; the German texts are looked up only when shown.
enum ErrorCode : std::int32_t {
    DuplicateLabel = 0,
    SyntaxError = 1,
    InvalidValue = 2,
    InvalidOffset = 3,
    MnemonicExpected = 4,
    OpenParenExpected = 5,
    CommaExpected = 6,
    CloseParenExpected = 7,
    UnresolvedEqu = 8,
    InvalidString = 9,
    RegisterExpected = 10,
    MissingOperand = 11,
    AddressTooLarge = 12,
    ProgramTooLarge = 13,  // more than MaxPlacedWords words in one assembly
};

// Columns of a source line, 0-based UTF-16 code units, End exclusive.
struct ColumnSpan {
    qsizetype Start = -1;  // -1: not known
    qsizetype End = -1;
    bool Known() const { return Start >= 0; }
};

struct ErrorEntry {
    std::int32_t Line = 0;  // 1-based source line
    std::int32_t Code = 0;
    ColumnSpan Columns = {};  // the token at fault, for editors that underline it
};

// Errors in the order they were recorded: pass 1's first, then pass 2's. Never sorted.
struct ErrorList {
    std::vector<ErrorEntry> Entries;

    void Add(std::int32_t line, std::int32_t code, ColumnSpan columns = {})
    {
        Entries.push_back({line, code, columns});
    }
    void Clear() { Entries.clear(); }
    bool Empty() const { return Entries.empty(); }
};

// The German text of an error code; unknown codes and code 8 read "?????????".
QString ErrorText(std::int32_t code);

// "Fehler in Zeile " + line + ": " + text, as the error list under the editor shows it.
QString ErrorEntryText(const ErrorEntry& entry);
// The same for an error's text already made.
QString ErrorLineText(std::int32_t line, const QString& text);

}  // namespace q5
