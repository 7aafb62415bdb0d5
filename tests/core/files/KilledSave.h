// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SafeSave.h"

#include <cerrno>
#include <csignal>
#include <optional>

// Ends the process at one moment of a save, as a crash or a power cut would: at a step, or
// at the given write of the file's new bytes. With LockedFolder no file can be made beside
// the target, as in a folder the user may not write, so the file is written in place.
struct KilledSave : q5::SaveSystem {
    std::optional<q5::SaveStep> Step;
    int Chunks = -1;
    bool LockedFolder = true;
    int Written = 0;

    int CreateBeside(char* name) override
    {
        if (!LockedFolder) return SaveSystem::CreateBeside(name);
        errno = EACCES;
        return -1;
    }
    ssize_t Write(int fd, const char* data, size_t size) override
    {
        if (Written++ == Chunks) ::raise(SIGKILL);
        return SaveSystem::Write(fd, data, size);
    }
    void Reached(q5::SaveStep step) override
    {
        if (Step == step) ::raise(SIGKILL);
    }
};
