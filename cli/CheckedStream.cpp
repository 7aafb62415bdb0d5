// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CheckedStream.h"

#include <cerrno>
#include <cstring>

// The base starts with a null buffer because m_buffer is not constructed yet at that point.
// rdbuf() then installs it and also clears the error state the null buffer caused.
CheckedStream::CheckedStream(std::ostream& target) : std::ostream(nullptr), m_buffer(target) { rdbuf(&m_buffer); }

std::string CheckedStream::Error() const
{
    return m_buffer.ErrorNumber != 0 ? std::strerror(m_buffer.ErrorNumber) : "write error";
}

CheckedStream::Forwarder::int_type CheckedStream::Forwarder::overflow(int_type c)
{
    // An eof argument brings no character to write; any value other than eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return Forward(&character, 1) ? c : traits_type::eof();
}

std::streamsize CheckedStream::Forwarder::xsputn(const char* text, std::streamsize count)
{
    return Forward(text, count) ? count : 0;
}

int CheckedStream::Forwarder::sync()
{
    if (Failed) return -1;
    errno = 0;
    m_target.flush();
    return TargetIsGood() ? 0 : -1;
}

bool CheckedStream::Forwarder::Forward(const char* text, std::streamsize count)
{
    if (Failed) return false;
    // Cleared first, so that TargetIsGood() cannot report an errno left over from an earlier call
    // as this write's failure.
    errno = 0;
    m_target.write(text, count);
    return TargetIsGood();
}

// Called right after each call into the target, before anything else can change errno.
bool CheckedStream::Forwarder::TargetIsGood()
{
    if (m_target) return true;
    Failed = true;
    ErrorNumber = errno;
    return false;
}
