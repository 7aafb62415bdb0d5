// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspMessageReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds byte streams to LspMessageReader and checks the messages and errors that come out, and in
// places how many bytes it holds meanwhile. Frame writes the length header for a body, and Read
// feeds a stream in pieces and collects what comes out, so that the table test can run one stream
// at several piece sizes. The other tests call Feed and Next themselves, because they check what
// is there between two pieces.
std::string Frame(const std::string& body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// What the reader makes of the stream fed in pieces of `piece` bytes: bodies as they are,
// errors as "!".
std::vector<std::string> Read(const std::string& stream, std::size_t piece)
{
    LspMessageReader reader;
    std::vector<std::string> seen;
    // A piece of 0 would never advance, so it must be at least 1.
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::size_t size = std::min(piece, stream.size() - at);
        reader.Feed(stream.data() + at, qsizetype(size));
        // One piece can complete several messages, so the reader is emptied before the next piece
        // goes in.
        while (const auto message = reader.Next())
            seen.push_back(message->Error.isEmpty() ? message->Body.toStdString() : "!");
    }
    return seen;
}

}  // namespace

TEST(LspMessageReader, CutsTheStreamIntoMessagesWhateverTheNoise)
{
    const std::string a = R"({"id":1})";
    // The ä takes two bytes in UTF-8, so a length counted in characters would cut this body short.
    const std::string b = R"({"id":2,"x":"ä"})";
    // In the case of the length too long, 12 bytes take the 8 of a and "Cont". The remaining
    // "ent-Length" line is a header without a length, hence "!", and b is lost as the start of the
    // following header, whose length still brings the last a. Above the limit no message follows
    // the error, because the frame after it counts as part of the skipped body.
    const struct {
        const char* name;
        std::string stream;
        std::vector<std::string> messages;
    } cases[] = {
        {"two in a row", Frame(a) + Frame(b), {a, b}},
        {"other fields, any case, bare LF",
         "content-type: application/vscode-jsonrpc; charset=utf-8\r\nCONTENT-LENGTH:  8\n\n" + a,
         {a}},
        {"empty lines between messages", "\r\n\r\n" + Frame(a) + "\r\n" + Frame(b), {a, b}},
        {"a block without a length", "Content-Type: x\r\n\r\n" + Frame(a), {"!", a}},
        {"a length that is no number", "Content-Length: -4\r\n\r\n" + Frame(a), {"!", a}},
        {"a length with too many digits", "Content-Length: 9999999999999\r\n\r\n" + Frame(a), {"!", a}},
        {"a length above the limit: its body is skipped", "Content-Length: 999999999999\r\n\r\n" + Frame(a), {"!"}},
        {"a length too short: the rest runs into the next header",
         "Content-Length: 3\r\n\r\n" + a + Frame(b),
         {"{\"i", b}},
        {"a length too long: it costs the next message",
         "Content-Length: 12\r\n\r\n" + a + Frame(b) + Frame(a),
         {a + "Cont", "!", a}},
        {"an empty body", "Content-Length: 0\r\n\r\n" + Frame(a), {"", a}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Single bytes put a cut at every place, even between \r and \n; the last size delivers
        // the stream at once.
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), c.stream.size()}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(Read(c.stream, piece), c.messages);
        }
    }
}

TEST(LspMessageReader, HoldsBoundedMemoryForEndlessHeaderText)
{
    LspMessageReader reader;
    const std::string junk(1024 * 1024, 'x');
    for (int i = 0; i < 20; ++i) {
        reader.Feed(junk.data(), qsizetype(junk.size()));
        EXPECT_FALSE(reader.Next());
        // After 20 pieces of 1 MiB without a line break, less than 2 MiB may be held, so old
        // header text has to be dropped.
        EXPECT_LT(reader.Buffered(), qsizetype(2 * junk.size()));
    }
    const std::string next = "\r\n\r\n" + Frame("{}");
    reader.Feed(next.data(), qsizetype(next.size()));
    auto message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->Error.isEmpty());  // the junk was a header block without a length
    message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Body, "{}");
}

TEST(LspMessageReader, SkipsAnOversizedBodyAsItArrivesAndReadsOn)
{
    LspMessageReader reader;
    // One byte over the limit, to test right at its edge.
    const std::int64_t size = LspMessageReader::MaxBodyBytes + 1;
    const std::string header = "Content-Length: " + std::to_string(size) + "\r\n\r\n";
    reader.Feed(header.data(), qsizetype(header.size()));
    // The error comes with the header alone, before any byte of the body.
    auto message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->Error.isEmpty());

    const std::string chunk(4 * 1024 * 1024, ' ');
    for (std::int64_t left = size; left > 0; left -= std::int64_t(chunk.size())) {
        // The last piece is cut to what is left: a byte more would no longer belong to the body
        // and would land in front of the next header.
        reader.Feed(chunk.data(), qsizetype(std::min<std::int64_t>(left, chunk.size())));
        EXPECT_FALSE(reader.Next());
        // Nothing of the skipped body is stored, not even until the next call.
        EXPECT_EQ(reader.Buffered(), 0);
    }
    const std::string next = Frame("{}");
    reader.Feed(next.data(), qsizetype(next.size()));
    message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Body, "{}");
}

// The start of a skipped body may arrive with its header; what comes later is not dropped
// ahead of it, even when no Next() came between.
TEST(LspMessageReader, SkipsABodyThatBeganInTheHeadersPiece)
{
    LspMessageReader reader;
    const std::int64_t size = LspMessageReader::MaxBodyBytes + 1;
    const std::string first = "Content-Length: " + std::to_string(size) + "\r\n\r\n" + std::string(10, ' ');
    reader.Feed(first.data(), qsizetype(first.size()));
    const auto error = reader.Next();
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->Error.isEmpty());

    // Ten bytes of the body came with the header, so this is exactly the remainder. The next frame
    // follows without a Next() between, and the reader must find the border by its own count.
    const std::string rest(std::size_t(size - 10), ' ');
    reader.Feed(rest.data(), qsizetype(rest.size()));
    const std::string next = Frame("{}");
    reader.Feed(next.data(), qsizetype(next.size()));
    const auto message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Body, "{}");
}
