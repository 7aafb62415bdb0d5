// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <ostream>

// One line of q5's output: the text as UTF-8, then a line feed.
void WriteLine(std::ostream& stream, const QString& text);

// A line that may hold file names: each keeps the bytes it had on the command line or
// disk, the rest is UTF-8.
void WriteNamesLine(std::ostream& stream, const QString& text);
