#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Targets that write files run inside a fresh folder of their own under the system's
// temporary folder, entered once per process and removed when the process ends.
void EnterWorkFolder();

// Removes every entry of the work folder, so a run leaves no file behind for the next.
void EmptyWorkFolder();

// Writes bytes to a file of the work folder; false when the name cannot be created.
bool WriteWorkFile(const std::string& name, const std::uint8_t* data, std::size_t size);
