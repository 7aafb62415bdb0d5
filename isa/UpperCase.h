// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace q5 {

// Upper-cases the first `count` characters of text one UTF-16 code unit at a time, as the
// assembler reads its lines: a letter whose upper case needs more than one unit (sharp s)
// stays as it is, so a line never changes its length.
void UpperCaseCodeUnits(QString& text, qsizetype count);

}  // namespace q5
