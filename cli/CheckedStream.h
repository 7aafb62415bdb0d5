// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// An ostream that passes everything on to another one and notes the system's error of the
// first write that failed there, so that q5 never ends with status 0 after its stdout or
// stderr lost output (a full disk). After a failure it passes nothing more on.
class CheckedStream : public std::ostream {
public:
    explicit CheckedStream(std::ostream& target);
    CheckedStream(const CheckedStream&) = delete;
    CheckedStream& operator=(const CheckedStream&) = delete;

    bool Failed() const { return m_buffer.Failed; }
    std::string Error() const;  // the system's text for the failure

private:
    class Forwarder : public std::streambuf {
    public:
        explicit Forwarder(std::ostream& target) : m_target(target) {}
        bool Failed = false;
        int ErrorNumber = 0;  // errno of the failed write; 0 when the system gave none

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        bool Forward(const char* text, std::streamsize count);
        bool TargetIsGood();
        std::ostream& m_target;
    };

    Forwarder m_buffer;
};
