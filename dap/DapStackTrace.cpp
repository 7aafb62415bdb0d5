// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapStackTrace.h"

#include "dap/DapTarget.h"
#include "emulator/FormatWord.h"

#include <QJsonArray>

using namespace q5;

namespace {

// Two labels on one address give the first in SortSymbols' order; an entry without a label is
// named by its formatted address.
QString SubroutineName(const DapTarget& target, Word entry)
{
    // Other symbols may merely share the number, so only labels count.
    for (const Symbol& symbol : SortSymbols(target.Assembly().Symbols))
        if (symbol.IsLabel && static_cast<Word>(symbol.Value) == entry) return symbol.Name;
    return FormatWord(*target.Machine().Options, entry);
}

}  // namespace

QJsonObject DapStackTraceBody(const DapTarget& target, const DapCalls& calls, const QJsonObject& arguments,
                              const QJsonObject& source, bool linesStartAt1)
{
    const auto total = static_cast<qsizetype>(calls.size()) + 1;
    // A start past the end is clamped to total, which leaves the page empty but still reports the
    // count.
    const qsizetype first = std::clamp<qsizetype>(arguments.value(QLatin1String("startFrame")).toInt(0), 0, total);
    const int levels = arguments.value(QLatin1String("levels")).toInt(0);
    // Zero or missing levels means all remaining frames.
    const qsizetype end = levels > 0 ? std::min<qsizetype>(total, first + levels) : total;

    QJsonArray frames;
    for (qsizetype index = first; index < end; ++index) {
        // Frame 0 stands at the PC, frame k at the call that opened frame k - 1.
        const qsizetype callOfFrame = static_cast<qsizetype>(calls.size()) - index;  // 0: the outermost
        // Calls are stored outermost first, so the index runs backwards. With two open calls,
        // frame 0 is the PC in calls[1].Entry, frame 1 is calls[1].Call in calls[0].Entry, and
        // frame 2 is calls[0].Call under the source's name.
        const Word address = index == 0 ? target.Machine().PC : calls[static_cast<std::size_t>(callOfFrame)].Call;
        const QString name = callOfFrame == 0
            ? source.value(QLatin1String("name")).toString()
            : SubroutineName(target, calls[static_cast<std::size_t>(callOfFrame - 1)].Entry);
        QJsonObject frame{{QStringLiteral("id"), static_cast<qint64>(index + 1)},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("column"), linesStartAt1 ? 1 : 0},
                          {QStringLiteral("line"), 0},
                          {QStringLiteral("instructionPointerReference"),
                           QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0'))}};
        if (const int line = target.LineOf(address); line > 0) {
            frame.insert(QStringLiteral("line"), linesStartAt1 ? line : line - 1);
            frame.insert(QStringLiteral("source"), source);
        }
        frames.append(frame);
    }
    // The total covers the whole stack, not just this page.
    return {{QStringLiteral("stackFrames"), frames}, {QStringLiteral("totalFrames"), static_cast<qint64>(total)}};
}
