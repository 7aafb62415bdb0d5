// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/Report.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// The feedback files of q5 test --feedback DIR: one plain German text per submission,
// named after its path ("abgaben/anna/loesung.asm" becomes "abgaben_anna_loesung.asm.txt"),
// each written whole or not at all and never over a submission.
class FeedbackFolder {
public:
    explicit FeedbackFolder(QString folder) : m_folder(std::move(folder)) {}

    // Creates the folder and checks that a file can be written there. Empty, or the message.
    QString Claim(const QStringList& submissions);

    // Writes one submission's file. Empty, or the message.
    QString Write(const q5::GradingRun& run, const q5::SubmissionResult& result);

private:
    QString NameFor(const QString& submission);

    QString m_folder;
    QSet<QString> m_names;
    QSet<std::pair<quint64, quint64>> m_submissions;  // device and inode of each submission
};
