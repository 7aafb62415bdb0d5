// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunTrace.h"

#include "assembler/FileNames.h"
#include "assembler/OutputFile.h"
#include "cli/TraceRing.h"
#include "emulator/BackStep.h"
#include "emulator/InstructionHistory.h"
#include "emulator/Machine.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace q5;

namespace {

// Turns the machine's journal into a text trace on disk. Each Drain numbers the new records, then
// either words them into m_buffer or, with a limit, pushes them into the ring, which Finish words
// at the end. The calls go Open, Start, Drain as often as needed, Finish. Once m_error is set,
// records are no longer read or written, but the journal is still emptied.
constexpr qsizetype WriteEvery = 1 << 16;  // bytes gathered before one write

QString SystemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

RunTrace::RunTrace(QHash<Word, QString> labels, std::optional<std::uint64_t> last)
    : m_labels(std::move(labels)), m_last(last), m_kept(last ? std::make_unique<TraceRing>(*last) : nullptr)
{
}

RunTrace::~RunTrace()
{
    // Only for a trace that never reached Finish, which sets m_fd to -1; the descriptor is not
    // closed twice.
    if (m_fd >= 0) ::close(m_fd);
}

QString RunTrace::Open(const std::string& path, const QString& sourcePath)
{
    m_path = DecodeFileName(QByteArray::fromStdString(path));
    // Has to come before the open, because O_TRUNC would already have emptied the source.
    if (IsSameFile(m_path, sourcePath)) return m_path + QStringLiteral(": ") + OutputIsSourceMessage;
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return m_fd < 0 ? m_path + QStringLiteral(": ") + SystemMessage(errno) : QString();
}

void RunTrace::Start(Machine& machine) { StartJournal(machine); }

void RunTrace::Drain(Machine& machine)
{
    if (m_error == 0) {
        // With --trace-last, older entries of the batch would only be dropped again.
        const std::size_t most = m_last ? static_cast<std::size_t>(*m_last) : WholeHistory;
        std::vector<HistoryRecord> records = ReadHistoryRecords(machine, most);
        const HistoryWording wording(machine, m_labels);
        for (HistoryRecord& record : records) {
            // A record is numbered within its journal, which starts anew at each Drain. With 256
            // instructions drained before, number 5 becomes 261.
            record.Number += m_drained;
            if (m_kept)
                m_kept->Push(record);
            else
                Add(HistoryLine(wording.Entry(record), *machine.Options));
        }
    }
    // Read before ForgetJournal starts the journal anew. Both steps also run after a failed write,
    // so the journal stays short until the run stops.
    m_drained += machine.Journal.Position;
    ForgetJournal(machine);
    if (m_buffer.size() >= WriteEvery) Write(m_buffer);
}

QString RunTrace::Finish(const Machine& machine)
{
    if (m_kept) {
        const HistoryWording wording(machine, m_labels);
        m_kept->ForEach([&](const HistoryRecord& record) {
            Add(HistoryLine(wording.Entry(record), *machine.Options));
            if (m_buffer.size() >= WriteEvery) Write(m_buffer);
        });
    }
    Write(m_buffer);
    if (::close(m_fd) != 0 && m_error == 0) m_error = errno;  // a full disk may show only here
    m_fd = -1;
    return m_error == 0 ? QString() : m_path + QStringLiteral(": ") + SystemMessage(m_error);
}

QString RunTrace::KeptNote() const
{
    if (!m_kept || !m_kept->DroppedForRoom()) return {};
    return m_path +
        QStringLiteral(": nur die letzten %1 Befehle im Trace, mehr passten nicht in %2 MiB")
            .arg(m_kept->Count())
            .arg(TraceRing::MaxBytes >> 20);
}

void RunTrace::Add(const QString& line)
{
    m_buffer += line.toUtf8();
    m_buffer += '\n';
}

void RunTrace::Write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    // After an earlier failure there is nothing left to do, so the loop is skipped and the buffer
    // is just emptied.
    qsizetype left = m_error == 0 ? bytes.size() : 0;
    while (left > 0) {
        const ssize_t count = ::write(m_fd, data, static_cast<size_t>(left));
        // A signal came before any byte was written: the same bytes are tried again.
        if (count < 0 && errno == EINTR) continue;
        // A count of 0 with bytes left would repeat forever, and it sets no errno, so EIO stands
        // in for it.
        if (count <= 0) {
            m_error = count == 0 ? EIO : errno;
            break;
        }
        // A write may take only part of the bytes; the next pass goes on behind them.
        data += count;
        left -= count;
    }
    m_buffer.clear();
}
