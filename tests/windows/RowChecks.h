// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/FailedRows.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <utility>

// Qt Test ends a test function at its first failed check, so a loop over a table of cases
// names one failed row and hides whether it is the only one. RowChecks checks every row and
// keeps what failed in the first FailedRows::Shown rows; the test then fails once with them
// and the total:
//
//     RowChecks rows;
//     for (const auto& s : segments) {
//         rows.Next(QStringLiteral("segment %1").arg(s.number));
//         rows.Compare(Lit(s), s.lit);
//     }
//     QVERIFY2(rows.Passed(), rows.Report());
class RowChecks {
public:
    // Begins the next row; the checks after it belong to it.
    void Next(QString name)
    {
        m_rows.CountRow();
        m_row = std::move(name);
        m_rowFailed = false;
    }

    template <typename T> void Compare(const T& actual, const T& expected)
    {
        if (actual == expected) return;
        if (!m_rowFailed) {
            m_rowFailed = true;
            m_rowShown = m_rows.AddFailed();
        }
        if (!m_rowShown) return;
        char* actualText = QTest::toString(actual);
        char* expectedText = QTest::toString(expected);
        m_report += QStringLiteral("%1: %2, expected %3\n").arg(m_row, actualText, expectedText).toUtf8();
        delete[] actualText;
        delete[] expectedText;
    }

    bool Passed() const { return m_rows.Failed() == 0; }
    // The failed rows shown and the total, for QVERIFY2.
    const char* Report()
    {
        m_text = m_report + QByteArray::fromStdString(m_rows.Total());
        return m_text.constData();
    }

private:
    FailedRows m_rows;
    QString m_row;
    bool m_rowFailed = false;
    bool m_rowShown = false;  // one of the first failed rows, reported in full
    QByteArray m_report;
    QByteArray m_text;
};
