// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace q5 {

// Decodes UTF-8 sequence by sequence. A byte that is no part of a valid sequence (stray,
// truncated, overlong, surrogate or beyond U+10FFFF) is handed to invalidByte on its own and
// becomes the code unit it returns; anyInvalid, when given, tells whether that happened.
QString DecodeUtf8(const QByteArray& bytes, char16_t (*invalidByte)(unsigned char byte), bool* anyInvalid = nullptr);

}  // namespace q5
