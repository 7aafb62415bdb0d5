// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Targets that write files run each input inside a folder of their own under the system's
// temporary folder: made once per process, removed at exit. While an InWorkFolder lives it is
// the current folder; libFuzzer's corpus and artifact paths stay relative to the folder the
// fuzzer was started in, because they are used between inputs.
class InWorkFolder {
public:
    InWorkFolder();
    ~InWorkFolder();  // empties the folder, so no input sees the files of the one before
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;
};

// Writes bytes to a file of the current folder; false when the name cannot be created.
bool WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size);
