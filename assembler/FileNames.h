// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace q5 {

// File names as the system spells them. A name is a string of bytes, usually UTF-8 but not
// always; Qt reads every byte that is not UTF-8 as U+FFFD, so two different names could
// become one. These functions read such a byte as a lone low surrogate U+DC80..U+DCFF
// instead, which no valid UTF-8 produces, so each name reads back to its own bytes.

QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);

// Whether both names lead to one existing file (through links and different spellings too).
bool IsSameFile(const QString& first, const QString& second);

}  // namespace q5
