// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>

#include <utility>

// Qt Test names only the line of a failed check. Inside a loop over a table this names the
// row as well, as GoogleTest's SCOPED_TRACE does: a failed check returns from the test
// function, and on the way out each trace still alive prints its row.
class RowTrace {
public:
    explicit RowTrace(QString row) : m_row(std::move(row)) {}
    ~RowTrace()
    {
        if (QTest::currentTestFailed()) qWarning("failed in the row %s", qPrintable(m_row));
    }
    RowTrace(const RowTrace&) = delete;
    RowTrace& operator=(const RowTrace&) = delete;

private:
    QString m_row;
};
