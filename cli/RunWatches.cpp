// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunWatches.h"

#include "cli/OutputLine.h"
#include "emulator/Machine.h"

using namespace q5;

namespace {

// Carries the --watch texts from the command line to the machine and reports the stop they cause.
// ReadRunWatches turns each text into a request, with Reason wording what was wrong; SetRunWatches
// adds the requests to the opened machine, and ReportRunWatchStop looks after the run whether a
// watch ended it.
std::string Reason(WatchRequestError error)
{
    switch (error) {
    case WatchRequestError::NotWatchable: return " (PC and IR have no watchpoint)";
    case WatchRequestError::RegisterRead: return " (registers are watched on writes only)";
    case WatchRequestError::BadAccess: return " (the access after ':' is r or w)";
    case WatchRequestError::Unknown: return " (no address from 0 to 0xFFFF, register or label)";
    default: return "";
    }
}

}  // namespace

std::optional<std::string> ReadRunWatches(const std::vector<std::string>& texts, const SymbolTable& symbols,
                                          std::vector<WatchRequest>& watches)
{
    for (const std::string& text : texts) {
        const WatchRequestReading reading = ReadWatchRequest(QString::fromStdString(text), &symbols);
        // The requests read before the bad text stay in watches, so a caller that gets an error
        // must not use the list.
        if (!reading.Request) return "invalid value for --watch: '" + text + "'" + Reason(reading.Error);
        watches.push_back(*reading.Request);
    }
    return std::nullopt;
}

void SetRunWatches(Machine& machine, const std::vector<WatchRequest>& watches)
{
    // A word given twice, once for reads and once for writes, is watched for both.
    for (const WatchRequest& watch : watches)
        SetWatch(machine, watch.Target, static_cast<std::uint8_t>(WatchOf(machine, watch.Target) | watch.Access));
}

bool ReportRunWatchStop(const Machine& machine, std::ostream& err)
{
    // Hit is dereferenced on the next line, so the stop cause alone is not enough.
    if (machine.LastStop != StopCause::Watchpoint || !machine.Watches.Hit) return false;
    WriteLine(err, DescribeWatchStop(machine, *machine.Watches.Hit));
    return true;
}
