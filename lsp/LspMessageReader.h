// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Cuts the Language Server Protocol's byte stream into messages: header lines up to an
// empty line, one of them "Content-Length: N", then N bytes of body. Whatever arrives, it
// neither stops nor buffers without bound: a header block without a usable length is
// dropped and reported, a body above the limit is skipped as it arrives, and a line of
// header text that never ends is cut down as it grows. A Content-Length that was wrong
// costs the messages it runs into; the next header block that names a length (also at
// the end of a line of stray bytes) puts the reader back in step.
class LspMessageReader {
public:
    static constexpr std::int64_t MaxBodyBytes = std::int64_t{128} * 1024 * 1024;

    struct Message {
        QByteArray Body;   // the body; empty when Error is set
        QByteArray Error;  // a header block that was dropped, or a body skipped, and why
    };

    // Takes the next bytes of the stream.
    void Feed(const char* data, qsizetype size);

    // The next complete message or header error, or nothing until more bytes arrive.
    std::optional<Message> Next();

    // Bytes held for a message not yet complete.
    qsizetype Buffered() const { return m_buffer.size() - m_start; }

private:
    std::optional<Message> ReadHeaders();
    void Compact();

    QByteArray m_buffer;
    qsizetype m_start = 0;             // where unread bytes begin in m_buffer
    std::int64_t m_bodyLength = -1;    // -1: reading headers
    std::int64_t m_skipping = 0;       // bytes of an oversized body still to drop
    std::int64_t m_headerLength = -1;  // the length the current header block named; -2 unusable
    bool m_inHeaderBlock = false;      // a non-empty header line has been read
};
