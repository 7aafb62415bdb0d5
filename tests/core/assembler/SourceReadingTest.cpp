// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/FileNames.h"
#include "assembler/SourceReader.h"
#include "assembler/SourceText.h"
#include "tests/core/TempFolder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace q5;

namespace fs = std::filesystem;

namespace {

// Checks the way from the bytes of a source file to the lines the assembler gets: DecodeSource
// turns bytes into text, SplitEditorLines cuts the text, and ReadSource does both for a named
// file, with a size limit and an error text. File names have their own pair of functions, since a
// name on disk need not be UTF-8. Units exposes the UTF-16 code units for exact comparison, and
// the SourceReading fixture writes raw bytes into a temporary folder.
std::u16string Units(const QString& text)
{
    // The length is passed along because the text may contain a zero, as in the row "a\0b", where
    // a terminated string would end early.
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

// A folder of its own for each test.
class SourceReading : public TempFolderTest {
protected:
    SourceReading() : TempFolderTest("q5-source-") {}
    QString Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps the line ends as given. The stream is a temporary and closes at the
        // end of this statement, so the bytes are in the file before the caller reads it.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    // The conversion takes the path as UTF-8, so a name with other bytes has to go through
    // DecodeFileName instead.
    QString Path(const std::string& name) const { return QString::fromStdString((m_dir / name).string()); }
};

}  // namespace

TEST(SourceText, SplitsLinesAsTheEditorShowsThem)
{
    // A break ends a line and does not open another, so "a\nb\n" has two lines, yet the empty text
    // still has one. CR LF counts as one break, and a lone CR counts too.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"a\n\r\n", {"a", ""}},
        {"\r\r", {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitEditorLines(QString::fromLatin1(c.text)), c.lines);
    }
}

TEST(SourceText, ReadsUtf8AndEveryOtherByteAsWindows1252)
{
    // Well-formed UTF-8 sequences are taken whole; a byte that starts none is read alone and
    // decoding goes on with the next byte. So C3 C3 A4 gives U+00C3 and then U+00E4. The flag is
    // set as soon as one byte was read as Windows-1252. Some literals are split because a hex
    // escape would otherwise take in a following letter such as e or A.
    const struct {
        QByteArray bytes;
        std::u16string text;
        bool windows1252;
    } cases[] = {
        {"abc", u"abc", false},
        {"\xC3\xA4\xE2\x82\xAC", u"\u00E4\u20AC", false},
        {"\xF0\x9F\x98\x80", u"\U0001F600", false},
        {QByteArray("a\0b", 3), std::u16string(u"a\0b", 3), false},
        {"Gr\xFC\xDF"
         "e",
         u"Gr\u00FC\u00DFe", true},  // Latin-1
        {"\x80\x8A\x9F\xA0\xFF", u"\u20AC\u0160\u0178\u00A0\u00FF", true},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D", true},  // undefined in Windows-1252
        {"\xE2\x82", u"\u00E2\u201A", true},                                // truncated: each byte on its own
        {"\xE2\x82"
         "A",
         u"\u00E2\u201AA", true},
        {"\xC3\xC3\xA4", u"\u00C3\u00E4", true},                  // the next byte starts anew
        {"\xC0\xAF", u"\u00C0\u00AF", true},                      // overlong
        {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC", true},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC", true},  // beyond U+10FFFF
        {"\xEF\xBB\xBFSTART:", u"START:", false},                 // the byte order mark goes
        {"\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF", false},           // only the first, only at the start
        {"a\xEF\xBB\xBF", u"a\uFEFF", false},
        {"\xEF\xBB\xBF\xE4", u"\u00E4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const DecodedSource decoded = DecodeSource(c.bytes);
        EXPECT_EQ(Units(decoded.Text), c.text);
        EXPECT_EQ(decoded.Windows1252, c.windows1252);
    }
}

TEST(FileNames, EveryNameReadsBackToItsOwnBytes)
{
    const QByteArray names[] = {"prog.asm",
                                "Gr\xC3\xBC\xC3\x9F"  // NOLINT(bugprone-suspicious-missing-comma): ends the escape
                                "e.asm",
                                "caf\xE9.asm",
                                "caf\xE8.asm",
                                "\xFF\xFE",
                                "\xF0\x9F\x98\x80\xFF",
                                "a\xED\xA0\x80"
                                "b",
                                "\xC3"};
    QSet<QString> decoded;
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        // Replacing bad bytes with one substitute character would lose them: the two caf names,
        // which differ only in E9 and E8, would become equal and neither could be opened again.
        EXPECT_EQ(EncodeFileName(DecodeFileName(name)), name);
        decoded.insert(DecodeFileName(name));
    }
    EXPECT_EQ(decoded.size(), qsizetype(std::size(names)));  // no two names become one
    // What Qt hands over is encoded as Qt would: UTF-8, a pair above U+FFFF included.
    for (const QString& name :
         {QStringLiteral("Grüße.asm"), QString::fromUtf16(u"\U00010080.asm"), QStringLiteral("\uFFFD")})
        EXPECT_EQ(EncodeFileName(name), name.toUtf8());
}

TEST_F(SourceReading, GivesTheEditorsLinesAndTellsOfWindows1252)
{
    // The source mixes both kinds of line end and starts with a byte order mark, which must not
    // end up in the first label.
    const SourceRead utf8 = ReadSource(Write("a.asm", "\xEF\xBB\xBFSTART: HALT\r\n; \xC3\xA4\n"));
    EXPECT_EQ(utf8.Error, QString());
    EXPECT_EQ(utf8.Lines, (QStringList{"START: HALT", "; ä"}));
    EXPECT_FALSE(utf8.Windows1252);

    // E4 announces a longer sequence but a line feed follows, so the byte is read alone as ä.
    const SourceRead latin1 = ReadSource(Write("b.asm", "; \xE4\n"));
    EXPECT_EQ(latin1.Lines, QStringList{"; ä"});
    EXPECT_TRUE(latin1.Windows1252);
}

TEST_F(SourceReading, RefusesASourceAboveTheLimit)
{
    // The limit is inclusive: 100 bytes pass and 101 are refused, without handing over the part
    // already read.
    const QString atLimit = Write("at.asm", std::string(100, 'x'));
    EXPECT_EQ(ReadSource(atLimit, 100).Lines, QStringList{QString(100, u'x')});
    const SourceRead above = ReadSource(Write("above.asm", std::string(101, 'x')), 100);
    EXPECT_EQ(above.Error, SourceTooLargeMessage(100));
    EXPECT_TRUE(above.Lines.isEmpty());
    EXPECT_EQ(SourceTooLargeMessage(MaxSourceBytes),
              QStringLiteral("Die Datei ist größer als 64 MiB und wird nicht gelesen"));

    // A device without end, at the real limit.
    EXPECT_EQ(ReadSource(QStringLiteral("/dev/zero")).Error, SourceTooLargeMessage(MaxSourceBytes));
}

TEST_F(SourceReading, ReadsAFifoBelowTheLimitAndRefusesOneAbove)
{
    const std::string fifo = (m_dir / "pipe.asm").string();
    // By default the signal would end the whole test program.
    std::signal(SIGPIPE, SIG_IGN);  // the writer of a refused source meets a closed pipe
    // Both sizes exceed the 65536 bytes a Linux pipe usually holds, so the reader has to read
    // repeatedly while the writer waits for room.
    for (const std::size_t size : {std::size_t(70000), std::size_t(200000)}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Opening a FIFO for writing blocks until someone opens it for reading, so the writer
        // needs its own thread while ReadSource reads in this one.
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << std::string(size, 'x'); });
        const SourceRead read = ReadSource(Path("pipe.asm"), 100000);
        // This returns only if ReadSource has closed its end after refusing the source; otherwise
        // the writer would stay blocked on the full pipe. The thread also refers to the loop's
        // size, so it must finish within the round.
        writer.join();
        // The next round creates the FIFO under the same name, which fails while the old one
        // exists.
        fs::remove(fifo);
        if (size < 100000)
            EXPECT_EQ(read.Lines, QStringList{QString(qsizetype(size), u'x')});
        else
            EXPECT_EQ(read.Error, SourceTooLargeMessage(100000));
    }
}

TEST_F(SourceReading, NamesTheSystemsErrorAndReadsNamesThatAreNoUtf8)
{
    EXPECT_EQ(ReadSource(Path("missing.asm")).Error, QStringLiteral("No such file or directory"));
    // On Linux a directory can be opened for reading and only the read itself fails, so that error
    // has to be reported as well.
    EXPECT_EQ(ReadSource(QString::fromStdString(m_dir.string())).Error, QStringLiteral("Is a directory"));

    const std::string latin1Name = "caf\xE9.asm";
    std::ofstream(m_dir / latin1Name, std::ios::binary) << "HALT\n";
    // The path is kept as bytes, since a conversion as UTF-8 would lose the E9 and name a
    // different file.
    const QByteArray path = QByteArray::fromStdString((m_dir / latin1Name).string());
    EXPECT_EQ(ReadSource(DecodeFileName(path)).Lines, QStringList{"HALT"});
}
