// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspMessageReader.h"

namespace {

// A header line is short; text without a line break beyond this is stray bytes. The tail
// kept when cutting it is long enough to hold a whole length header.
constexpr qsizetype MaxHeaderLine = 64 * 1024;
constexpr qsizetype KeptTail = 64;

const QByteArray LengthField = QByteArrayLiteral("content-length:");

// The value of a "Content-Length:" field anywhere in the line (stray bytes before it are
// the rest of a message whose length was wrong), or -1 when there is none; -2 when the
// value is no decimal number or too large.
std::int64_t LengthIn(const QByteArray& line)
{
    const qsizetype field = line.toLower().lastIndexOf(LengthField);
    if (field < 0) return -1;
    const QByteArray value = line.mid(field + LengthField.size()).trimmed();
    if (value.isEmpty() || value.size() > 12) return -2;
    std::int64_t length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return -2;
        length = length * 10 + (c - '0');
    }
    return length;
}

}  // namespace

void LspMessageReader::Feed(const char* data, qsizetype size)
{
    // Bytes of a skipped body are dropped as they come, once those held before them are.
    if (m_skipping > 0 && Buffered() == 0) {
        const qsizetype dropped = qsizetype(std::min<std::int64_t>(m_skipping, size));
        m_skipping -= dropped;
        data += dropped;
        size -= dropped;
    }
    m_buffer.append(data, size);
}

std::optional<LspMessageReader::Message> LspMessageReader::Next()
{
    for (;;) {
        if (m_skipping > 0) {
            const qsizetype dropped = qsizetype(std::min<std::int64_t>(m_skipping, Buffered()));
            m_skipping -= dropped;
            m_start += dropped;
            if (m_skipping > 0) {
                Compact();
                return std::nullopt;
            }
        }
        if (m_bodyLength < 0) {
            std::optional<Message> header = ReadHeaders();
            if (header || m_bodyLength < 0) return header;  // an error, or more bytes needed
        }
        if (Buffered() < m_bodyLength) {
            Compact();
            return std::nullopt;
        }
        Message message{m_buffer.mid(m_start, qsizetype(m_bodyLength)), {}};
        m_start += qsizetype(m_bodyLength);
        m_bodyLength = -1;
        Compact();
        return message;
    }
}

// Reads header lines until the empty one. Sets m_bodyLength when the block named a usable
// length; returns an error when the block ended without one.
std::optional<LspMessageReader::Message> LspMessageReader::ReadHeaders()
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_start);
        if (end < 0) {
            if (Buffered() > MaxHeaderLine) m_start = m_buffer.size() - KeptTail;
            Compact();
            return std::nullopt;
        }
        QByteArray line = m_buffer.mid(m_start, end - m_start);
        m_start = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) {
            // Other fields and stray bytes are passed over.
            if (const std::int64_t length = LengthIn(line); length != -1) m_headerLength = length;
            m_inHeaderBlock = true;
            continue;
        }
        // An empty line ends the block; empty lines between messages are no block at all.
        const std::int64_t length = m_headerLength;
        const bool block = m_inHeaderBlock;
        m_headerLength = -1;
        m_inHeaderBlock = false;
        if (!block) continue;
        if (length == -1) return Message{{}, QByteArrayLiteral("Kopfzeilen ohne Content-Length")};
        if (length >= 0 && length <= MaxBodyBytes) {
            m_bodyLength = length;
            return std::nullopt;
        }
        if (length > MaxBodyBytes) {
            m_skipping = length;
            return Message{{}, QByteArrayLiteral("Nachricht zu groß (") + QByteArray::number(length) + " Bytes)"};
        }
        return Message{{}, QByteArrayLiteral("Content-Length ist keine Zahl")};
    }
}

// Moves the unread bytes to the front once the read ones are the larger part, so a burst
// of small messages costs linear time.
void LspMessageReader::Compact()
{
    if (m_start == 0 || m_start < m_buffer.size() / 2) return;
    m_buffer.remove(0, m_start);
    m_start = 0;
}
