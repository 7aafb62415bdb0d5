// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/OptionSet.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a launch request asks for: the source and the options `q5 run` takes on its command
// line, under the names launch configurations use.
struct DapLaunchSettings {
    QString Program;
    q5::OptionSet Options;
    bool BreakOnError = false;
    std::optional<std::uint64_t> ClockEvery;  // a clock tick after every N instructions
    std::optional<int> ClockMilliseconds;     // or one every N ms by the wall clock, as the window's
    std::vector<std::uint8_t> Input;          // key codes typed into the terminal, in order
    bool StopOnEntry = false;
};

// Reads a launch request's arguments; a malformed one gives the text of the error answer.
std::optional<QString> ReadLaunchSettings(const QJsonObject& arguments, DapLaunchSettings& settings);

// Text typed into the terminal as key codes: a line feed is the Enter key (13); a character
// above U+00FF, which no key of the terminal types, gives nothing.
std::optional<std::vector<std::uint8_t>> KeyCodesOfText(const QString& text);
