// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/MemoryMap.h"
#include "isa/Word.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace q5 {

// The checks, one kind of hint each. New kinds go at the end: hosts keep them by number.
enum class CheckKind : std::uint8_t {
    UnwrittenRegister,
    UnwrittenRam,
    InterruptHandler,
    Return,
    CodeWords,
    Stack,
    WaitLoop
};

// One hint: the line and address of the instruction it is about, and its German text
// (without the leading "Hinweis: ").
struct CheckHint {
    CheckKind Kind;
    Word Address = 0;
    Word Line = NoLine;
    QString Text;
    std::uint64_t Seen = 0;  // found at the how-manieth instruction the checks saw, from 1
};

// A kind as test files and reports write it: "unwrittenRegister", "waitLoop", ...
QString CheckKindName(CheckKind kind);
std::optional<CheckKind> CheckKindNamed(const QString& name);
QStringList CheckKindNames();  // all of them, in the order of the kinds

}  // namespace q5
