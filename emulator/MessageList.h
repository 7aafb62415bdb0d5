// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <deque>

namespace q5 {

// The messages window's list of emulator error lines, oldest first.
struct MessageList {
    std::deque<QString> Lines;
};

// An error arriving while the list holds this many lines is not listed: the oldest
// TrimmedMessages lines go, a message box appears and the machine stops.
constexpr std::size_t MessageLimit = 200;
constexpr int TrimmedMessages = 10;

// The messages as users know them from the messages window and q5 run's stderr, spelling
// included: "Addresse" with two d after PUTMEM, but one after FETCH.
inline const QString TextOddFetch = QStringLiteral("FETCH - Ungerade Adresse");
inline const QString TextOddPutMem = QStringLiteral("PUTMEM - Ungerade Addresse");
inline const QString TextRomWrite = QStringLiteral("Schreiben ins ROM");
inline const QString TextInvalidOpcode = QStringLiteral("Ungültiger Opcode");
// The leading blank and the wording ("auch einmal darauf zu achten") are the message box's
// text since its first version; left as it is.
inline const QString TextMessageListFull =
    QStringLiteral(" Sie sollten Fehlermeldungen des Emulators ernst nehmen und auch einmal darauf zu achten!");

}  // namespace q5
