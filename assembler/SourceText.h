#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Source files as the editor and q5 both read them.

// Decodes UTF-8, each maximal invalid subsequence becoming one U+FFFD.
QString DecodeUtf8(const QByteArray& bytes);

// Splits text into lines as the editor shows them: LF, CR LF and CR end a line, a break at
// the very end starts no further line, and an empty text is one empty line.
QStringList SplitEditorLines(const QString& text);
