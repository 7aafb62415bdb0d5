// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The terms both programs are distributed under, for `--version` and the info window.
// Header only, so q5 (QtCore only) and the workbench share one wording.

// English, as the command lines' usage texts are: what follows the version line.
inline constexpr const char* LicenceNotice =
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// German, for the info window.
inline constexpr const char* LicenceNoticeGerman =
    "Freie Software unter der GNU General Public License, Version 3 oder (nach Ihrer Wahl) "
    "jeder späteren Version (GPL-3.0-or-later), ohne jede Gewährleistung.";
