// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

namespace q5 {
struct Assembler;
struct Machine;
}  // namespace q5

// The memory view's requests over the 64 KiB byte address space. A word is two bytes, its
// high byte first, as the grids write it; memory is read without translation or device
// action. Addresses are memory references: anything EvaluateExpression reads ("0x8000",
// a label).

// readMemory's answer body, or an empty object for a reference that is no address.
QJsonObject ReadMemoryBody(const q5::Machine& machine, const q5::Assembler& assembly, const QJsonObject& arguments);

// disassemble's answer body: instructionCount words from the reference's word (plus
// instructionOffset), each with its source line where the code image has one.
QJsonObject DisassembleBody(const q5::Machine& machine, const q5::Assembler& assembly, const QJsonObject& arguments,
                            const QJsonObject& source);
