// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/FailedRows.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Checks the rows of a table of cases: each row's failures are held back, and when the
// table goes out of scope those of the first FailedRows::Shown failed rows are reported,
// then one failure more that states how many rows failed. Reported there, outside the
// loop, a failure carries each trace once. A failed ASSERT ends its row, not the table.
//
//     TableRows rows;
//     for (const auto& c : cases) rows.Row(c.source, [&] { EXPECT_EQ(Words(c.source), c.words); });
class TableRows {
public:
    TableRows() = default;
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;
    ~TableRows()
    {
        for (const testing::TestPartResult& failure : m_shown)
            ADD_FAILURE_AT(failure.file_name() ? failure.file_name() : "?", failure.line_number()) << failure.message();
        if (m_rows.Failed() > 0) ADD_FAILURE() << m_rows.Total();
    }

    // A row named in the trace of each of its failures, as SCOPED_TRACE names it.
    template <typename Checks> void Row(const std::string& name, Checks&& checks)
    {
        Row([&] {
            SCOPED_TRACE(name);
            std::forward<Checks>(checks)();
        });
    }

    // A row whose checks name it themselves: the cheap form for tables of thousands.
    template <typename Checks> void Row(Checks&& checks)
    {
        m_rows.CountRow();
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter holdBack(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            std::forward<Checks>(checks)();
        }
        if (failures.size() == 0 || !m_rows.AddFailed()) return;
        for (int i = 0; i < failures.size(); ++i) m_shown.push_back(failures.GetTestPartResult(i));
    }

private:
    FailedRows m_rows;
    std::vector<testing::TestPartResult> m_shown;
};
