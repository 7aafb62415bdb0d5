#pragma once

#include <QString>

#include <ostream>

// One line of q5's output: the text as UTF-8, then a line feed.
void WriteLine(std::ostream& stream, const QString& text);
