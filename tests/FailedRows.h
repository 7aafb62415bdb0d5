// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A loop over a table of cases that fails in many rows (one wrong encoder fails thousands
// of words) reports the first few rows in full and only counts the rest, so the failure
// stays a screenful that names where it begins. The GoogleTest and the Qt Test helpers
// over it decide how a row is checked; this decides what is shown.
class FailedRows {
public:
    static constexpr int Shown = 10;

    void CountRow() { ++m_rows; }
    // Counts a failed row; true while it is one of the first Shown, to be shown in full.
    bool AddFailed() { return ++m_failed <= Shown; }
    int Failed() const { return m_failed; }

    // The total that follows the rows shown, for example "3 of 20 rows failed".
    std::string Total() const
    {
        std::string text = std::to_string(m_failed) + " of " + std::to_string(m_rows) + " rows failed";
        if (m_failed > Shown) text += ", the first " + std::to_string(Shown) + " are shown";
        return text;
    }

private:
    int m_rows = 0;
    int m_failed = 0;
};
