// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "options/OptionSet.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// One assembly of an in-memory source, with no output files (all file options off).
struct Assembled {
    q5::Assembler Asm;
    q5::AssembleOutcome Outcome;

    // The words of the code list in order, without the origins.
    std::vector<q5::Word> Words() const
    {
        std::vector<q5::Word> words;
        for (const q5::CodeItem& item : Asm.Code)
            if (!item.IsOrigin) words.push_back(item.Value);
        return words;
    }

    // (line, code) of every error, in list order.
    std::vector<std::pair<int, int>> Errors() const
    {
        std::vector<std::pair<int, int>> errors;
        for (const q5::ErrorEntry& entry : Asm.Errors.Entries) errors.emplace_back(entry.Line, entry.Code);
        return errors;
    }

    // The value of a symbol visible outside all local blocks, or -99999 when undefined.
    std::int32_t SymbolValue(const char* name) const
    {
        const int index = Asm.Symbols.Find(QString::fromUtf8(name), {});
        return index < 0 ? -99999 : Asm.Symbols[index].Value;
    }
};

inline Assembled AssembleText(const QString& source, q5::OptionSet options = {})
{
    options.List_opt = options.ROMRAM_opt = options.Altb = options.simuram = false;
    Assembled result;
    result.Outcome = AssembleSource(result.Asm, source.split(u'\n'), options);
    return result;
}

inline Assembled AssembleText(const char* source, q5::OptionSet options = {})
{
    return AssembleText(QString::fromUtf8(source), options);
}
