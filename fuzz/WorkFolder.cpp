#include "fuzz/WorkFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

std::filesystem::path& WorkFolder()
{
    static std::filesystem::path folder;
    return folder;
}

void RemoveWorkFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(WorkFolder(), ignored);
}

}  // namespace

void EnterWorkFolder()
{
    if (!WorkFolder().empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "q5fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    WorkFolder() = pattern;
    std::filesystem::current_path(WorkFolder());
    std::atexit(RemoveWorkFolder);
}

void EmptyWorkFolder()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(WorkFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

bool WriteWorkFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(WorkFolder() / name, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}
