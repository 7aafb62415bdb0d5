// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapLaunch.h"

#include "numbers/IntegerText.h"

#include <QJsonValue>

#include <cmath>

using namespace q5;

namespace {

// Checks the arguments of a launch request and fills a DapLaunchSettings with them.
// ReadLaunchSettings stops at the first argument it refuses and returns the message; no message
// means success. Fields set before a refusal stay set, so the settings are complete only when no
// message came back.
constexpr int LongestClockMilliseconds = 24 * 60 * 60 * 1000;

// A flag that is absent keeps its default; anything but a boolean is refused.
std::optional<QString> ReadFlag(const QJsonObject& arguments, const char* name, bool& flag)
{
    const QJsonValue value = arguments.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    // toBool gives false for a value that is no boolean, so "true" in quotes would switch the flag
    // off without a word.
    if (!value.isBool()) return QStringLiteral("'%1' muss true oder false sein").arg(QLatin1String(name));
    flag = value.toBool();
    return std::nullopt;
}

std::optional<QString> ReadIsr(const QJsonValue& value, OptionSet& options)
{
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    // As the options dialog reads its edit, or a plain JSON number.
    std::optional<std::int32_t> number;
    if (value.isString()) number = ReadInteger(value.toString());
    // The bound keeps the cast within 32 bits, beyond which the conversion is undefined in C++. A
    // fraction such as 1.5 is refused, not rounded.
    if (value.isDouble() && value.toDouble() == std::floor(value.toDouble()) && std::abs(value.toDouble()) < 1e9)
        number = static_cast<std::int32_t>(value.toDouble());
    if (!number) return QStringLiteral("'isr' ist keine Adresse");
    // The low 16 bits are kept: -2 becomes 0xFFFE.
    options.IsrAddress = static_cast<Word>(*number);
    return std::nullopt;
}

// A number counts instructions, as q5 run --clock does; a text "20ms" or "20 ms" gives the
// window's clock interval in milliseconds.
std::optional<QString> ReadClock(const QJsonValue& value, DapLaunchSettings& settings)
{
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    const QString refusal =
        QStringLiteral("'clock' muss eine Anzahl Befehle ab 1 sein oder Millisekunden wie \"20ms\"");
    if (value.isString()) {
        QString text = value.toString().trimmed();
        // The unit is required: "20" as a text is refused, while the number 20 counts
        // instructions.
        if (!text.endsWith(QLatin1String("ms"))) return refusal;
        text.chop(2);
        bool isNumber = false;
        // The second trim removes the space left of the unit: "20 ms" becomes "20 " and then 20.
        const int milliseconds = text.trimmed().toInt(&isNumber);
        if (!isNumber || milliseconds < 1 || milliseconds > LongestClockMilliseconds) return refusal;
        settings.ClockMilliseconds = milliseconds;
        return std::nullopt;
    }
    const double count = value.toDouble(-1);
    // Up to 1e15 a double holds whole numbers exactly, so the cast below loses nothing. 0, 2.5 and
    // values of other types are refused.
    if (!value.isDouble() || count < 1 || count > 1e15 || count != std::floor(count)) return refusal;
    settings.ClockEvery = static_cast<std::uint64_t>(count);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> KeyCodesOfText(const QString& text)
{
    std::vector<std::uint8_t> codes;
    for (const QChar character : text) {
        // One such character gives up the whole text, so no part of it is typed. A character
        // beyond U+FFFF arrives as two surrogates, which are above the limit as well.
        if (character.unicode() > 0xFF) return std::nullopt;
        codes.push_back(character == u'\n' ? std::uint8_t{13} : static_cast<std::uint8_t>(character.unicode()));
    }
    return codes;
}

std::optional<QString> ReadLaunchSettings(const QJsonObject& arguments, DapLaunchSettings& settings)
{
    const QJsonValue program = arguments.value(QLatin1String("program"));
    if (!program.isString() || program.toString().isEmpty())
        return QStringLiteral("'program' fehlt: der Pfad der Quelldatei");
    settings.Program = program.toString();

    // The launch flag is the opposite of ByteOffset. It starts from the inverted default, so when
    // the flag is absent the second inversion after the loop restores that default.
    bool wordOffset = !settings.Options.ByteOffset;
    for (const auto& [name, flag] : {std::pair<const char*, bool*>{"mmu", &settings.Options.MMUopt},
                                     {"interrupts", &settings.Options.InterOPT},
                                     {"trap", &settings.Options.Trap_opt},
                                     {"wordOffset", &wordOffset},
                                     {"breakOnError", &settings.BreakOnError},
                                     {"stopOnEntry", &settings.StopOnEntry}}) {
        if (auto error = ReadFlag(arguments, name, *flag)) return error;
    }
    settings.Options.ByteOffset = !wordOffset;
    if (auto error = ReadIsr(arguments.value(QLatin1String("isr")), settings.Options)) return error;
    if (auto error = ReadClock(arguments.value(QLatin1String("clock")), settings)) return error;

    const QJsonValue input = arguments.value(QLatin1String("input"));
    if (!input.isUndefined() && !input.isNull()) {
        // An empty string is accepted and gives no keys; a value that is not a string is refused
        // like a character out of range.
        const auto codes = input.isString() ? KeyCodesOfText(input.toString()) : std::nullopt;
        if (!codes) return QStringLiteral("'input' muss Text aus Zeichen bis U+00FF sein");
        settings.Input = *codes;
    }
    return std::nullopt;
}
