// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exit statuses of q5, one per way a command can end.
enum class ExitStatus : int {
    Success = 0,        // no assembly errors; for run: the program reached HALT
    SourceErrors = 1,   // the error list is not empty
    CasesFailed = 1,    // test: some case of some submission failed (1 as well: the input needs work)
    NoShutdown = 1,     // lsp: the input ended, or exit came, without shutdown first
    UsageOrFile = 2,    // bad arguments, unreadable source, unwritable output file or stdout/stderr
    StepLimit = 3,      // run: --max-steps ended the run
    BreakLine = 3,      // run: a --break line or a --watch ended it (3 as well: stopped before HALT on request)
    EmulatorError = 4,  // run: an emulator error stopped the run
};
