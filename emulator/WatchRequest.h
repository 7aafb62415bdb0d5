// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Watchpoints.h"

#include <QString>

#include <optional>
#include <vector>

namespace q5 {

class SymbolTable;

// A watch as a user writes it, in the window's "Watchpoint auf Adresse…" and in
// q5 run --watch: a byte address (read as the options dialog reads numbers: $7004, 0x700A,
// 28676), a label of the program, or a register (R0..R15, EPC, SP), each optionally followed
// by ":r" (reads) or ":w" (writes, the default). Registers are watched on writes only.
struct WatchRequest {
    WatchTarget Target;
    std::uint8_t Access = WatchWrite;
};

enum class WatchRequestError {
    None,
    Empty,
    Unknown,
    NotWatchable,  // PC or IR: they change with every instruction
    RegisterRead,
    BadAccess,
};

struct WatchRequestReading {
    std::optional<WatchRequest> Request;
    WatchRequestError Error = WatchRequestError::None;
};

// The target alone (no ":r"/":w"), as the window's dialog takes it.
WatchRequestReading ReadWatchTarget(const QString& text, const SymbolTable* symbols);
// With the optional access suffix, as q5 run --watch takes it.
WatchRequestReading ReadWatchRequest(const QString& text, const SymbolTable* symbols);

// Every watch the machine holds, registers first (by row), then memory words by address.
std::vector<WatchRequest> ListWatches(const Machine& machine);

}  // namespace q5
