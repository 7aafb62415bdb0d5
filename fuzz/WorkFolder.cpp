// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/WorkFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Gives the process one temporary folder and makes it the current one while an InWorkFolder lives.
// The first call of TheFolders creates it, notes the folder the process is in at that moment and
// registers the removal at exit; later calls return the same pair. WriteFile opens names as given,
// so relative ones land there.
struct Folders {
    std::filesystem::path Start;  // where the fuzzer runs
    std::filesystem::path Work;
};

void RemoveWorkFolder();

// Never destroyed: the exit handler still needs it.
Folders& TheFolders()
{
    static Folders* folders = [] {
        // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "q5fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit(RemoveWorkFolder);
        return new Folders{std::filesystem::current_path(), pattern};
    }();
    return *folders;
}

void RemoveWorkFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(TheFolders().Work, ignored);
}

}  // namespace

InWorkFolder::InWorkFolder() { std::filesystem::current_path(TheFolders().Work); }

InWorkFolder::~InWorkFolder()
{
    std::error_code ignored;
    // Only the entries go; the folder stays for the next InWorkFolder.
    for (const auto& entry : std::filesystem::directory_iterator(TheFolders().Work, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    std::filesystem::current_path(TheFolders().Start);
}

bool WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}
