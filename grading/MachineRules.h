#pragma once

#include "emulator/Machine.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace q5 {

// The emulator window's rules that grading follows, so a test file says what a user of
// the window could see and do. The window keeps them today; each is one function here so
// that it can point at the core's rule once there is one.

// The register grid's row of a name as the grid labels it: R0..R15, PC, IR, EPC, SP.
std::optional<int> RegisterRowOf(const QString& name);
QString RegisterRowName(int row);
Word RegisterInRow(const Machine& machine, int row);

// The grid stores typed values in R0..R15 and PC only.
bool RegisterRowWritable(int row);
void SetRegisterInRow(Machine& machine, int row, Word value);

// The key code a character of a case's input types: a line feed is the Enter key.
std::uint8_t TypedKeyCode(std::uint8_t character);

}  // namespace q5
