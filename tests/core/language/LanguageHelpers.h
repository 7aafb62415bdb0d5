// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"
#include "options/OptionSet.h"

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

inline QStringList SourceLines(const char* source) { return QString::fromUtf8(source).split(u'\n'); }

inline q5::SourceAnalysis Analyse(const char* source, q5::OptionSet options = {})
{
    return q5::AnalyseSource(SourceLines(source), options);
}

// The 0-based column of the n-th occurrence (from 1) of `text` in a line.
inline qsizetype ColumnOf(const QString& line, const char* text, int occurrence = 1)
{
    qsizetype column = -1;
    for (int i = 0; i < occurrence; ++i) column = line.indexOf(QString::fromUtf8(text), column + 1);
    return column;
}

// The text a column range covers, for messages that read like the source.
inline std::string Covered(const QString& line, q5::ColumnSpan columns)
{
    return line.mid(columns.Start, columns.End - columns.Start).toStdString();
}
