// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace q5 {
struct Machine;
}  // namespace q5

// `q5 run --trace FILE`: the instruction history of the whole run, one line per
// instruction. The journal is on only while tracing; Drain reads what it recorded since the
// last call and starts it anew, so it never grows past one batch of the event pump. The
// first write that fails ends the tracing: Failed() tells the run to stop.
class TraceRing;

class RunTrace {
public:
    // Keeps only the newest `last` instructions when given (at most MaxTraceLast), written at
    // the end, else writes every line as it comes.
    RunTrace(QHash<q5::Word, QString> labels, std::optional<std::uint64_t> last);
    ~RunTrace();  // out of line: TraceRing is only declared here
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    // Creates or empties the file, which may not be the source; "PATH: message" on failure.
    QString Open(const std::string& path, const QString& sourcePath);
    // Turns the machine's journal on; after the emulator opened.
    void Start(q5::Machine& machine);
    // The instructions executed since the last call, into the trace.
    void Drain(q5::Machine& machine);
    // A write failed: the trace cannot be complete, the run should end.
    bool Failed() const { return m_error != 0; }
    // Writes what is left and closes the file; "PATH: message" for a write that failed.
    QString Finish(const q5::Machine& machine);
    // With --trace-last: a note when the texts of the last N instructions did not fit.
    QString KeptNote() const;

private:
    void Add(const QString& line);
    void Write(const QByteArray& bytes);

    const QHash<q5::Word, QString> m_labels;
    const std::optional<std::uint64_t> m_last;
    std::unique_ptr<TraceRing> m_kept;  // the newest records, with --trace-last
    QByteArray m_buffer;                // lines not yet written
    QString m_path;
    int m_fd = -1;
    int m_error = 0;              // errno of the first write that failed
    std::uint64_t m_drained = 0;  // instructions before the journal's start
};
