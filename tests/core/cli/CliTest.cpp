// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceText.h"
#include "cli/Arguments.h"
#include "cli/Q5Command.h"
#include "tests/core/TempFolder.h"
#include "tests/core/cli/CliRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace q5;

namespace fs = std::filesystem;

namespace {

// A temporary folder that is the current directory while the test runs.
class InTempDir : public TempFolderTest {
protected:
    InTempDir() : TempFolderTest("q5-cli-") {}
    void SetUp() override
    {
        // Taken before the move, since afterwards the old folder could no longer be asked for.
        m_previous = fs::current_path();
        TempFolderTest::SetUp();
        // Must follow the base class's SetUp: changing into m_dir needs the folder to exist,
        // otherwise current_path throws.
        fs::current_path(m_dir);
    }
    void TearDown() override
    {
        // Leaves the folder before the base class tears it down, so the process is not left
        // standing in a folder that is gone and the next test finds the directory it expects.
        fs::current_path(m_previous);
        TempFolderTest::TearDown();
    }
    // A plain name lands in the temporary folder because that is the current directory. Binary
    // mode lets a test write NULs and bytes that are no valid text unchanged, and the file is
    // closed when the statement ends.
    static void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }

    fs::path m_previous;
};

// A device that takes `room` bytes and then fails as a full disk does.
class FullDevice : public std::streambuf {
public:
    // The room counts for the whole life of the device, not for each write: once it is used up,
    // further bytes are refused.
    explicit FullDevice(std::size_t room) : m_room(room) {}
    // What got through so far. It also serves as the count from which the remaining room is worked
    // out, so a test may read it but should not change it.
    std::string Taken;

protected:
    // The buffer has no put area, so a single character arrives here. It is passed on to xsputn,
    // so that one place keeps the limit; eof as the result makes the stream go bad.
    int_type overflow(int_type c) override
    {
        const char character = traits_type::to_char_type(c);
        return xsputn(&character, 1) == 1 ? c : traits_type::eof();
    }
    // Takes as much as fits, as a disk does that fills up in the middle of a write. With room for
    // 5, a first text of 23 bytes leaves 5 in Taken and returns 5; the next one returns 0.
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        // Unsigned all the way, so the compiler sees no negative length reach append().
        const std::size_t left = m_room - std::min(m_room, Taken.size());
        const std::size_t taken = std::min(static_cast<std::size_t>(std::max<std::streamsize>(count, 0)), left);
        Taken.append(text, taken);
        // The command's message names the system's error, so errno has to be set as a real write
        // would set it. It is touched only when something was refused.
        if (static_cast<std::streamsize>(taken) < count) errno = ENOSPC;
        // A result smaller than count makes the ostream set its bad bit, which is how the code
        // under test learns of the failure.
        return static_cast<std::streamsize>(taken);
    }

private:
    std::size_t m_room;
};

}  // namespace

// Whatever is wrong with the line, the answer has the same shape: status UsageOrFile, one line on
// stderr that starts with "q5: ", and nothing on stdout.
TEST(Arguments, RefusesBadCommandLinesWithStatusTwo)
{
    // Several rows sit just past a border: $10000 is one above the last address, and 1000001 is
    // one above the largest --trace-last, which EachOptionChangesOnlyItsOwnSetting accepts.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"build"},
        {"asm"},
        {"asm", "--frobnicate", "x.asm"},
        {"asm", "a.asm", "b.asm"},
        {"asm", "--mmu", "x.asm"},  // a run option
        {"run", "--isr", "abc", "x.asm"},
        {"run", "--max-steps", "-5", "x.asm"},
        {"run", "--clock", "0", "x.asm"},
        {"run", "--dump", "0x8000:zz", "x.asm"},
        {"run", "--isr"},
        {"run", "--dump", "70000", "x.asm"},
        {"run", "--dump", "-2", "x.asm"},
        {"run", "--dump", "$10000:1", "x.asm"},
        {"run", "--input", "\xE2\x82\xAC", "x.asm"},
        {"run", "--trace-last", "5", "x.asm"},  // without --trace
        {"run", "--trace", "t.txt", "--trace-last", "0", "x.asm"},
        {"run", "--trace", "t.txt", "--trace-last", "-1", "x.asm"},
        {"run", "--trace", "t.txt", "--trace-last", "1000001", "x.asm"},  // above the cap
        {"run", "--trace=", "x.asm"},
        {"run", "x.asm", "--trace"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        // For the run lines Q5() inserts its step bound directly after "run". The end of the line
        // stays as it is, so an option without its value there is still without it.
        const CliRun run = Q5(args);
        EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
        EXPECT_EQ(run.Err.rfind("q5: ", 0), 0u);
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
        EXPECT_TRUE(run.Out.empty());
    }
}

TEST(Arguments, SetsTheOptionsTheyName)
{
    // Mixes both spellings of a value, "--isr $200" and "--dump=0x8000:3". The "--" ends the
    // options, so "-x.asm" is taken as the file although it begins with a dash.
    const ParsedArguments parsed = ParseArguments({"run", "--listing", "--word-offset", "--trap", "--dollar", "--isr",
                                                   "$200", "--dump=0x8000:3", "--input", "ab", "--", "-x.asm"});
    ASSERT_EQ(parsed.What, ParsedArguments::Action::Execute);
    const CommandLine& line = parsed.Line;
    EXPECT_TRUE(line.Options.List_opt);
    EXPECT_FALSE(line.Options.ByteOffset);
    EXPECT_TRUE(line.Options.Trap_opt);
    EXPECT_TRUE(line.Options.dolopt);
    EXPECT_EQ(line.Options.IsrAddress, 0x200);
    ASSERT_EQ(line.Run.Dumps.size(), 1u);
    EXPECT_EQ(line.Run.Dumps[0].Address, 0x8000);
    EXPECT_EQ(line.Run.Dumps[0].Count, 3u);
    EXPECT_EQ(line.Run.Input, (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_EQ(line.File, "-x.asm");
    // The handler address is reduced to 16 bits instead of being refused: 70000 - 65536 = 4464.
    // The same number given to --dump is an error.
    EXPECT_EQ(ParseArguments({"run", "--isr", "70000", "x"}).Line.Options.IsrAddress, 4464);
}

// Every setting a command line can change, so a comparison shows which one an option moved.
std::string Settings(const CommandLine& line)
{
    // Two command lines count as equal when these texts are equal. A new setting has to be added
    // here, or an option that changes it by accident goes unnoticed.
    const OptionSet& o = line.Options;
    const RunSettings& r = line.Run;
    std::ostringstream text;
    // An unset clock or trace length prints as 0. That cannot hide a value, since the parser
    // refuses 0 for both. Input and dumps appear as counts; their contents are compared in tests
    // of their own.
    text << "ROMRAM_opt=" << o.ROMRAM_opt << " dolopt=" << o.dolopt << " List_opt=" << o.List_opt
         << " Trap_opt=" << o.Trap_opt << " Altb=" << o.Altb << " simuram=" << o.simuram
         << " ByteOffset=" << o.ByteOffset << " MMUopt=" << o.MMUopt << " StepBox=" << o.StepBox
         << " InterOPT=" << o.InterOPT << " IsrAddress=" << o.IsrAddress << " ClockInterval=" << o.ClockInterval
         << " BreakOnError=" << r.BreakOnError << " MaxSteps=" << r.MaxSteps << " Input=" << r.Input.size()
         << " ClockEvery=" << r.ClockEvery.value_or(0) << " PrintRegisters=" << r.PrintRegisters
         << " Dumps=" << r.Dumps.size() << " TraceFile=" << r.TraceFile << " TraceLast=" << r.TraceLast.value_or(0);
    return text.str();
}

TEST(Arguments, EachOptionChangesOnlyItsOwnSetting)
{
    // clang-format off
    const struct {
        std::vector<std::string> options;
        // Makes the one change expected from the options. The lambdas capture nothing, so they
        // convert to this plain function pointer.
        void (*change)(CommandLine&);
    } cases[] = {
        {{"--listing"}, [](CommandLine& l) { l.Options.List_opt = true; }},
        {{"--images"}, [](CommandLine& l) { l.Options.ROMRAM_opt = true; }},
        {{"--cod"}, [](CommandLine& l) { l.Options.Altb = true; }},
        {{"--simuram"}, [](CommandLine& l) { l.Options.simuram = true; }},
        {{"--word-offset"}, [](CommandLine& l) { l.Options.ByteOffset = false; }},
        {{"--trap"}, [](CommandLine& l) { l.Options.Trap_opt = true; }},
        {{"--mmu"}, [](CommandLine& l) { l.Options.MMUopt = true; }},
        {{"--dollar"}, [](CommandLine& l) { l.Options.dolopt = true; }},
        {{"--interrupts"}, [](CommandLine& l) { l.Options.InterOPT = true; }},
        {{"--isr", "0x300"}, [](CommandLine& l) { l.Options.IsrAddress = 0x300; }},
        {{"--break-on-error"}, [](CommandLine& l) { l.Run.BreakOnError = true; }},
        {{"--max-steps", "77"}, [](CommandLine& l) { l.Run.MaxSteps = 77; }},
        {{"--input", "xyz"}, [](CommandLine& l) { l.Run.Input = {'x', 'y', 'z'}; }},
        {{"--clock=9"}, [](CommandLine& l) { l.Run.ClockEvery = 9; }},
        {{"--regs"}, [](CommandLine& l) { l.Run.PrintRegisters = true; }},
        {{"--dump", "2"}, [](CommandLine& l) { l.Run.Dumps.push_back({2, 1}); }},
        {{"--trace", "t.txt"}, [](CommandLine& l) { l.Run.TraceFile = "t.txt"; }},
        {{"--trace-last=7", "--trace", "t"}, [](CommandLine& l) { l.Run.TraceFile = "t"; l.Run.TraceLast = 7; }},
        {{"--trace-last=1000000", "--trace", "t"},
         [](CommandLine& l) {
             l.Run.TraceFile = "t";
             l.Run.TraceLast = 1000000;
         }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front());
        std::vector<std::string> args{"run"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("x.asm");
        // Calls the parser directly. Going through Q5() would add --max-steps 100000 to the line,
        // and MaxSteps would then differ from the default in nearly every row.
        const ParsedArguments parsed = ParseArguments(args);
        ASSERT_EQ(parsed.What, ParsedArguments::Action::Execute) << parsed.Error;
        // Starts from the defaults and applies the row's change alone, so a second setting moved
        // by the option shows up as a difference. The file name is not part of Settings and need
        // not be set.
        CommandLine expected;
        c.change(expected);
        EXPECT_EQ(Settings(parsed.Line), Settings(expected));
    }
}

TEST(Arguments, DumpTakesEveryAddressUpTo0xFFFF)
{
    // Covers both ends of the range, and the top one in two spellings: $FFFF and 65535 are the
    // same address.
    const struct {
        const char* text;
        Word address;
    } cases[] = {{"0", 0}, {"$FFFF", 0xFFFF}, {"65535", 0xFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedArguments parsed = ParseArguments({"run", "--dump", c.text, "x"});
        ASSERT_EQ(parsed.What, ParsedArguments::Action::Execute);
        EXPECT_EQ(parsed.Line.Run.Dumps.at(0).Address, c.address);
    }
    EXPECT_EQ(ParseArguments({"run", "--dump", "70000", "x"}).Error, "address for --dump outside 0 to 0xFFFF: '70000'");
}

TEST(Arguments, InputIsUtf8WithStrayBytesAsTheirOwnCodes)
{
    // Each character becomes one byte. C3 A9 decodes to 3 * 64 + 41 = 0xE9, the same code that a
    // lone E9 byte gives, so text in UTF-8 and in Latin-1 types the same key. Sequences that are
    // not valid UTF-8 are not refused; their bytes pass through one by one. The literal before "A"
    // is split because the hex escape would otherwise swallow the letter as a further digit.
    const struct {
        const char* text;
        std::vector<std::uint8_t> codes;
    } cases[] = {
        {"ab\n", {'a', 'b', '\n'}},
        {"\xC3\xA9\xC2\x80\xC3\xBF", {0xE9, 0x80, 0xFF}},
        {"\xE9t\xE9", {0xE9, 't', 0xE9}},  // Latin-1
        {"\xC3", {0xC3}},                  // cut off at the end
        {"\xE2\x82"
         "A",
         {0xE2, 0x82, 'A'}},                             // cut off before a character
        {"\xC0\xAF", {0xC0, 0xAF}},                      // overlong
        {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},            // an encoded surrogate
        {"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},  // above U+10FFFF
        {"\x80\xBF", {0x80, 0xBF}},                      // continuation bytes alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const ParsedArguments parsed = ParseArguments({"run", "--input", c.text, "x"});
        ASSERT_EQ(parsed.What, ParsedArguments::Action::Execute);
        EXPECT_EQ(parsed.Line.Run.Input, c.codes);
    }
}

TEST(Arguments, InputNamesACharacterNoKeyTypes)
{
    // Valid UTF-8 whose code does not fit into one byte is refused, unlike stray bytes. C4 80
    // decodes to 4 * 64 = 0x100, the first code beyond the limit. The message names the offending
    // character, not the "a" in front of it.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a\xC4\x80", "character U+0100 '\xC4\x80' in --input has no key on the terminal"},
        {"\xE2\x82\xAC", "character U+20AC '\xE2\x82\xAC' in --input has no key on the terminal"},
        {"\xF0\x9F\x98\x80", "character U+1F600 '\xF0\x9F\x98\x80' in --input has no key on the terminal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedArguments parsed = ParseArguments({"run", "--input", c.text, "x"});
        EXPECT_EQ(parsed.What, ParsedArguments::Action::UsageError);
        EXPECT_EQ(parsed.Error, c.error);
    }
}

TEST(Arguments, HelpAndVersionSucceed)
{
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"asm", "--help"}, {"run", "--help"}, {"--version"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const CliRun run = Q5(args);
        EXPECT_EQ(run.Status, ExitStatus::Success);
        EXPECT_FALSE(run.Out.empty());
        EXPECT_TRUE(run.Err.empty());
    }
    // The version line first, as scripts read it, then the terms of the licence.
    const std::string version = Q5({"--version"}).Out;
    // The compared text includes the line end, so nothing may follow the version number on its
    // line.
    EXPECT_EQ(version.rfind(std::string("q5 ") + Q5_VERSION + "\n", 0), 0u);
    EXPECT_NE(version.find("GPL-3.0-or-later"), std::string::npos);
}

TEST_F(InTempDir, UnreadableSourceIsAFileError)
{
    const CliRun run = Q5({"asm", "missing.asm"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Err, "q5: missing.asm: No such file or directory\n");

    // On Linux a folder can be opened for reading and fails only at the read itself, so this is
    // another way to fail than the missing file above.
    fs::create_directory("folder.asm");
    EXPECT_EQ(Q5({"asm", "folder.asm"}).Err, "q5: folder.asm: Is a directory\n");
}

TEST_F(InTempDir, UnwritableOutputStopsTheCommand)
{
    Write("prog.asm", "HALT\n");
    fs::create_directory("prog.rom");  // the ROM image cannot be created
    // Asks for all the outputs so that the order shows: the listing, then the ROM image, where the
    // command stops, then the RAM image and the .cod file. The source itself is correct, which is
    // why stdout still reports no errors.
    const CliRun run = Q5({"asm", "--listing", "--images", "--cod", "prog.asm"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Out, "Keine Fehler gefunden!\n");
    EXPECT_EQ(run.Err.rfind("q5: prog.rom: ", 0), 0u);
    EXPECT_TRUE(fs::exists("prog.lst"));   // written before
    EXPECT_FALSE(fs::exists("prog.ram"));  // the later steps did not run
    EXPECT_FALSE(fs::exists("prog.cod"));
}

TEST_F(InTempDir, ListingThatCannotBeCreatedStopsBeforePassTwo)
{
    Write("prog.asm", "MOV R1\n");
    fs::create_directory("prog.lst");
    const CliRun run = Q5({"asm", "--listing", "prog.asm"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(run.Err.rfind("q5: prog.lst: ", 0), 0u);
}

TEST_F(InTempDir, ErrorsWriteNoImageFiles)
{
    Write("prog.asm", "MOV R1\n");
    // --simuram writes to the fixed name democom.ram, not to one made from the source's name, so
    // that file is looked for separately below.
    const CliRun run = Q5({"asm", "--images", "--cod", "--simuram", "prog.asm"});
    EXPECT_EQ(run.Status, ExitStatus::SourceErrors);
    EXPECT_EQ(run.Err, "prog.asm:1: , erwartet\n");
    EXPECT_EQ(run.Out, "Die Datei enthält leider Fehler\n");
    EXPECT_FALSE(fs::exists("prog.rom"));
    EXPECT_FALSE(fs::exists("prog.cod"));
    EXPECT_FALSE(fs::exists("democom.ram"));
}

TEST_F(InTempDir, OutputThatDoesNotArriveIsAFileError)
{
    Write("good.asm", "HALT\n");
    Write("bad.asm", "MOV R1\n");
    // An endless program whose output grows with every lap, so the full device is met while it is
    // still running. The 3000 steps bound it in case the failure is not noticed.
    Write("chatty.asm",
          "        MOVI R1, 9\n"
          "loop:   .PRDEZ R1\n"
          "        .PRNEWLINE\n"
          "        BR loop\n");

    // stdout full: the message names the system's error; a plain stdout fails nothing.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"asm", "good.asm"}, {"--help"}, {"run", "--max-steps", "3000", "chatty.asm"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        FullDevice device(5);
        std::ostream out(&device);
        std::ostringstream err;
        // Q5() collects output in strings, which do not fail, so RunQ5 is called with the device
        // itself. The step bound then has to be added by hand.
        EXPECT_EQ(RunQ5(WithStepBound(args), out, err), ExitStatus::UsageOrFile);
        EXPECT_EQ(device.Taken.size(), 5u);
        ASSERT_GE(err.str().size(), 1u);
        // Cuts out the last line. The search starts two characters before the end to skip the
        // final line end: for "A\nB\n" it finds the break at 1 and returns "B\n". With a single
        // line rfind gives npos, and npos + 1 is 0, the whole text.
        EXPECT_EQ(err.str().substr(err.str().rfind('\n', err.str().size() - 2) + 1),
                  "q5: stdout: No space left on device\n");
    }

    // stderr full: nothing can be said, the status still tells.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"asm", "bad.asm"}, {"run", "good.asm"}, {"asm", "missing.asm"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        FullDevice device(0);
        std::ostream err(&device);
        std::ostringstream out;
        // The lost message decides the status: bad.asm would otherwise end with SourceErrors, and
        // good.asm, whose "Keine Fehler gefunden!" goes to stderr under run, with Success.
        EXPECT_EQ(RunQ5(WithStepBound(args), out, err), ExitStatus::UsageOrFile);
    }
    // The counterpart: stderr has no room here either, but asm writes its closing line to stdout,
    // so nothing is lost and the command succeeds.
    FullDevice errDevice(0);
    std::ostream err(&errDevice);
    std::ostringstream out;
    EXPECT_EQ(RunQ5({"asm", "good.asm"}, out, err), ExitStatus::Success);  // nothing for stderr
}

// democom.ram keeps its name whatever the source is called, and any output name may lead
// to the source through a link: the source is never overwritten.
TEST_F(InTempDir, NoOutputFileReplacesTheSource)
{
    const std::string source = "        HALT\n";
    Write("democom.ram", source);
    // The source is spelled "./democom.ram" and the output "democom.ram", so comparing the two
    // names as text would not recognise them as one file.
    const CliRun simulation = Q5({"asm", "--simuram", "./democom.ram"});
    EXPECT_EQ(simulation.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(simulation.Err, "q5: democom.ram: ist die Quelldatei und wird nicht überschrieben\n");

    Write("prog.asm", source);
    fs::create_symlink("prog.asm", "prog.lst");
    const CliRun listing = Q5({"asm", "--listing", "prog.asm"});
    EXPECT_EQ(listing.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(listing.Err, "q5: prog.lst: ist die Quelldatei und wird nicht überschrieben\n");

    // A hard link has no target to follow; both names are equal entries for one file. Resolving
    // paths would keep them apart, so the identity of the file has to be compared.
    fs::create_hard_link("prog.asm", "prog.cod");
    EXPECT_EQ(Q5({"asm", "--cod", "prog.asm"}).Status, ExitStatus::UsageOrFile);

    // Reads the sources back, since a refusal that came after the file had been opened for writing
    // would already have emptied it.
    for (const char* name : {"democom.ram", "prog.asm"}) {
        std::ifstream file(name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), source) << name;
    }
}

// Two names that differ only in bytes that are no UTF-8 keep their listings apart.
TEST_F(InTempDir, OutputNamesKeepTheBytesOfTheSourceName)
{
    // Neither byte is valid UTF-8 where it stands. If the names were decoded with a replacement
    // character, both would become the same text and the second listing would overwrite the first.
    Write("caf\xE9.asm", "        HALT\n");
    Write("caf\xE8.asm", "        MOVI R1, 1\n        HALT\n");
    EXPECT_EQ(Q5({"asm", "--listing", "caf\xE9.asm"}).Status, ExitStatus::Success);
    EXPECT_EQ(Q5({"asm", "--listing", "caf\xE8.asm"}).Status, ExitStatus::Success);
    EXPECT_TRUE(fs::exists("caf\xE9.lst"));
    EXPECT_TRUE(fs::exists("caf\xE8.lst"));
    // Two sources and two listings; a further file under a mangled name would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 4);

    Write("x\xFF.asm", "MOV R1\n");  // and the messages name it as it is spelled
    EXPECT_EQ(Q5({"asm", "x\xFF.asm"}).Err, "x\xFF.asm:1: , erwartet\n");
}

// A source saved as UTF-16 gets one line below its errors that says so; the rest is as
// before, since the bytes are read as they always were.
TEST_F(InTempDir, AUtf16SourceIsNamedBelowItsErrors)
{
    const std::string notice = "x.asm: " + Utf16SourceNotice.toStdString() + "\n";
    const struct {
        const char* name;
        // Rows with NULs give the length explicitly, because a string built from the bare literal
        // would end at the first NUL. FF FE and five characters of two bytes make 12.
        std::string bytes;
        // The negative rows mark the limits: a single NUL in UTF-8 text, FF FE that is not at the
        // start, and a file of two bytes do not bring the notice.
        bool utf16;
    } cases[] = {
        {"mark FF FE", std::string("\xFF\xFEH\0A\0L\0T\0\n\0", 12), true},
        {"mark FE FF", std::string("\xFE\xFF\0H\0A\0L\0T\0\n", 12), true},
        {"no mark, NUL second", std::string("H\0A\0L\0T\0\n\0", 10), true},
        {"no mark, NUL first", std::string("\0H\0A\0L\0T\0\n", 10), true},
        {"UTF-8 with a NUL", std::string("HALT ; \0\n", 9), false},
        {"Windows-1252", "HALT ; \xFF\xFE\n", false},
        {"two bytes", std::string("H\0", 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("x.asm", c.bytes);
        const CliRun run = Q5({"asm", "x.asm"});
        EXPECT_EQ(run.Err.find(notice) != std::string::npos, c.utf16) << run.Err;
        // The notice must be the very last line, below whatever errors the misread bytes have
        // caused.
        if (c.utf16) { EXPECT_EQ(run.Err.substr(run.Err.size() - notice.size()), notice); }
    }
}

TEST_F(InTempDir, ASourceAboveTheLimitIsAFileError)
{
    // /dev/zero reports a size of 0 and delivers bytes without end, so the limit must be kept
    // while reading; asking for the file size beforehand would not stop it.
    const CliRun run = Q5({"asm", "/dev/zero"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Err, "q5: /dev/zero: Die Datei ist größer als 64 MiB und wird nicht gelesen\n");
}

TEST_F(InTempDir, TraceThatCannotBeWrittenStopsBeforeTheRun)
{
    Write("prog.asm", ".PRDEZ R0\nHALT\n");
    // A folder with the trace's name keeps the file from being opened. The source would print a
    // number as its first act, so the empty stdout below shows that the program was not started.
    fs::create_directory("trace.txt");
    CliRun run = Q5({"run", "--trace", "trace.txt", "prog.asm"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Err, "Keine Fehler gefunden!\nq5: trace.txt: Is a directory\n");
    EXPECT_TRUE(run.Out.empty());

    // Same file, other spelling. Opening the trace for writing would empty the source, which is
    // why its text is read back at the end.
    run = Q5({"run", "--trace", "./prog.asm", "prog.asm"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Err, "Keine Fehler gefunden!\nq5: ./prog.asm: ist die Quelldatei und wird nicht überschrieben\n");
    std::ifstream source("prog.asm");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(source), {}), ".PRDEZ R0\nHALT\n");
}

// The first write that fails ends the run: an endless program stops within a few thousand
// instructions instead of running to --max-steps with a trace that is lost anyway.
TEST_F(InTempDir, TraceToAFullDiskStopsTheRunAtTheFirstFailedWrite)
{
    Write("endless.asm", "LOOP: ADDI R1, 1\nBR LOOP\n");
    // /dev/full can be opened and refuses the data only when it is written, so the failure comes
    // in the middle of the run. The limit given here also keeps Q5() from adding its smaller one.
    const CliRun run = Q5({"run", "--max-steps", "10000000", "--regs", "--trace", "/dev/full", "endless.asm"});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Err, "Keine Fehler gefunden!\nq5: /dev/full: No space left on device\n");
    // Run to the end, R1 would be 5000000 mod 0x10000 = 0x4B40.
    const auto r1 = run.Out.find("R1 0x");
    ASSERT_NE(r1, std::string::npos) << run.Out;
    // The four hex digits follow the five characters "R1 0x". A lap has two instructions and adds
    // 1 to R1, so a value below 0x1000 = 4096 means fewer than about 8192 instructions.
    EXPECT_LT(std::stoi(run.Out.substr(r1 + 5, 4), nullptr, 16), 0x1000) << run.Out.substr(r1, 10);
}

// A trace changes nothing else q5 run writes, with input, clock interrupts, traps, the MMU,
// a step limit and emulator errors; --trace-last keeps the end of the whole trace.
TEST_F(InTempDir, TraceLeavesTheRestOfTheRunAsItWas)
{
    const fs::path examples = Q5_EXAMPLES_DIR;
    // Each row ends with its source name, because the rows are appended unchanged to the three
    // command lines built below.
    const std::vector<std::vector<std::string>> cases = {
        {"--regs", "hello.asm"},
        {"--regs", "assembler-tour.asm"},
        {"--interrupts", "--clock", "50", "--regs", "clock-interrupt.asm"},
        {"--mmu", "--dump", "$9000:2", "mmu-pages.asm"},
        {"--interrupts", "--input", "hi\nq", "terminal-interrupt.asm"},
        {"--trap", "--dollar", "--regs", "trap-vectors.asm"},
        {"--max-steps", "1000", "--regs", "endless.asm"},
        {"--regs", "errors.asm"},
    };
    for (const char* name : {"hello.asm", "assembler-tour.asm", "clock-interrupt.asm", "mmu-pages.asm",
                             "terminal-interrupt.asm", "trap-vectors.asm"})
        fs::copy_file(examples / name, name);
    Write("endless.asm", "LOOP: ADDI R1, 1\n.PRDEZ R1\nBR LOOP\n");
    Write("errors.asm", "MOVI R1, 1\nLDW R2, 0(R1)\nSTW R2, 0(R0)\nHALT\n");  // odd address, ROM write

    for (const auto& options : cases) {
        SCOPED_TRACE(testing::PrintToString(options));
        // Three lines for the same program: without a trace, with a full one, and with the last
        // three entries. The first gives the expected status and output for the other two.
        std::vector<std::string> plain{"run"};
        plain.insert(plain.end(), options.begin(), options.end());
        std::vector<std::string> traced{"run", "--trace", "all.txt"};
        traced.insert(traced.end(), options.begin(), options.end());
        std::vector<std::string> last{"run", "--trace", "last.txt", "--trace-last", "3"};
        last.insert(last.end(), options.begin(), options.end());

        const CliRun expected = Q5(plain);
        for (const auto& args : {traced, last}) {
            const CliRun run = Q5(args);
            EXPECT_EQ(run.Status, expected.Status);
            EXPECT_EQ(run.Out, expected.Out);
            EXPECT_EQ(run.Err, expected.Err);
        }
        // Each case writes to the same two names again, so they must be read before the next case.
        // A trace that was appended to the old file would break the numbering checked at the end.
        std::ifstream allFile("all.txt"), lastFile("last.txt");
        std::vector<std::string> all, kept;
        for (std::string line; std::getline(allFile, line);) all.push_back(line);
        for (std::string line; std::getline(lastFile, line);) kept.push_back(line);
        // Guards the iterator arithmetic below: with fewer than three lines, all.end() - 3 would
        // lie before the beginning.
        ASSERT_GE(all.size(), 3u);
        // Whole lines are compared, numbers included, so the shortened trace must keep the numbers
        // of the full one and not begin again at 1.
        EXPECT_EQ(kept, std::vector<std::string>(all.end() - 3, all.end()));
        // Numbered from 1 without a gap, across the batches the trace is read in.
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i].substr(0, all[i].find('\t')), std::to_string(i + 1)) << all[i];
    }
}
