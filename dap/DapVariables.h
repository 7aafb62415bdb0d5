// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QJsonArray>
#include <QString>

namespace q5 {
struct Assembler;
struct Machine;
}  // namespace q5

// The variables a stop shows, in scopes the client asks for by reference: the registers,
// the MMU registers, the display, the labels. A word is shown in hex with its unsigned and
// signed value, so a student reads a negative number without converting.
enum DapScope { RegistersScope = 1, MmuScope, DisplayScope, LabelsScope };

QJsonArray DapScopes();
// "0xFFFF (65535, -1)": a word in the number style with its unsigned and signed value.
QString DapWordText(const q5::Machine& machine, q5::Word value);
// An unknown reference gives no variables.
QJsonArray DapVariables(const q5::Machine& machine, const q5::Assembler& assembly, int reference);
