// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OptionTable.h"

#include "cli/InputText.h"
#include "cli/TraceRing.h"
#include "numbers/IntegerText.h"

#include <QString>

#include <charconv>
#include <cstdint>

using namespace q5;

namespace {

using Outcome = std::optional<std::string>;

// Reads an unsigned decimal number that must fill the whole text. from_chars skips no blanks and
// takes no sign or 0x prefix here, so "12" gives 12, while "12x" stops before the end and " 12"
// and "-1" fail at once. A number too large for 64 bits comes back as an error too, not wrapped
// around.
std::optional<std::uint64_t> ReadCount(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// For addresses, which go through ReadInteger instead of the plain decimal ReadCount. The result
// is signed and may lie outside the address range, so a range check is up to the caller, as in
// TakeDump.
std::optional<std::int32_t> ReadAddressText(const std::string& text)
{
    return ReadInteger(QString::fromStdString(text));
}

// Like the other Take functions, this one fits OptionRow::Apply: it checks the value first and
// changes line only when the value is good. It returns nullopt for success and otherwise the error
// text, which quotes the value as the user typed it.
Outcome TakeIsr(const std::string& value, CommandLine& line)
{
    const auto number = ReadAddressText(value);
    if (!number) return "invalid value for --isr: '" + value + "'";
    line.Options.IsrAddress = static_cast<Word>(*number);
    return std::nullopt;
}

// Zero is accepted here, whereas --break, --clock, --trace-last and --jobs refuse it.
Outcome TakeMaxSteps(const std::string& value, CommandLine& line)
{
    const auto count = ReadCount(value);
    if (!count) return "invalid value for --max-steps: '" + value + "'";
    line.Run.MaxSteps = *count;
    return std::nullopt;
}

// Source lines count from 1, so 0 is refused. Whether the line exists cannot be told here, since
// the options are read before the source. Each use adds an entry, and a repeated line is kept
// twice.
Outcome TakeBreak(const std::string& value, CommandLine& line)
{
    const auto number = ReadCount(value);
    if (!number || *number == 0) return "invalid value for --break: '" + value + "'";
    line.Run.BreakLines.push_back(*number);
    return std::nullopt;
}

// The value may name a label, which has no address before assembly, so the text is stored unread
// and only an empty one is refused. Whoever uses Watches still has to parse it and report a bad
// one.
Outcome TakeWatch(const std::string& value, CommandLine& line)
{
    if (value.empty()) return std::string("invalid value for --watch: ''");
    line.Run.Watches.push_back(value);
    return std::nullopt;
}

// The error text from ReadInputCodes is passed on whole, since it already names --input and the
// character. A second --input replaces the first instead of adding to it, and an empty TEXT is
// accepted as no keys.
Outcome TakeInput(const std::string& value, CommandLine& line)
{
    InputCodes input = ReadInputCodes(value);
    if (!input.Error.empty()) return input.Error;
    line.Run.Input = std::move(input.Codes);
    return std::nullopt;
}

// An interval of 0 instructions would have no meaning, so it is refused along with malformed
// numbers.
Outcome TakeClock(const std::string& value, CommandLine& line)
{
    const auto count = ReadCount(value);
    if (!count || *count == 0) return "invalid value for --clock: '" + value + "'";
    line.Run.ClockEvery = *count;
    return std::nullopt;
}

// Splits ADDR[:COUNT] at the first colon. "256:4" gives address 256 and count 4; "256" alone keeps
// the count that DumpRequest starts with. "256:" fails because its count is empty, and "256:4:1"
// because "4:1" is not a number. The request joins Dumps only after both parts passed, in the
// order given on the command line.
Outcome TakeDump(const std::string& value, CommandLine& line)
{
    DumpRequest dump;
    const auto colon = value.find(':');
    // Without a colon, find() returns npos and substr(0, npos) is the whole value, so both forms
    // share this line.
    const auto address = ReadAddressText(value.substr(0, colon));
    if (!address) return "invalid address for --dump: '" + value + "'";
    // Must come before the cast to Word, which would otherwise turn an address outside the range
    // into a different one without an error.
    if (*address < 0 || *address > 0xFFFF) return "address for --dump outside 0 to 0xFFFF: '" + value + "'";
    dump.Address = static_cast<Word>(*address);
    if (colon != std::string::npos) {
        const auto count = ReadCount(value.substr(colon + 1));
        // 0x8000 words of two bytes are 65536 bytes, the whole 16-bit address space, so a larger
        // count could only repeat memory. The limit does not depend on the address, so a dump may
        // still reach past 0xFFFF: 0xFFFE with count 2 passes here.
        if (!count || *count > 0x8000) return "invalid count for --dump: '" + value + "'";
        dump.Count = static_cast<std::uint32_t>(*count);
    }
    line.Run.Dumps.push_back(dump);
    return std::nullopt;
}

// Only the name is kept here; nothing is opened, so a file that cannot be written is not noticed
// at this point. If the option is repeated, the last name wins.
Outcome TakeTrace(const std::string& value, CommandLine& line)
{
    if (value.empty()) return std::string("option --trace needs a file name");
    line.Run.TraceFile = value;
    return std::nullopt;
}

// The message takes its upper limit from MaxTraceLast, but the help row of --trace-last and the
// text of the run command spell the number out. A change of the constant has to be carried over to
// both.
Outcome TakeTraceLast(const std::string& value, CommandLine& line)
{
    const auto count = ReadCount(value);
    if (!count || *count == 0 || *count > MaxTraceLast)
        return "invalid value for --trace-last: '" + value + "' (1 to " + std::to_string(MaxTraceLast) + ")";
    line.Run.TraceLast = *count;
    return std::nullopt;
}

// The one-line rows keep the table readable; the layout tool would unfold every lambda.
// clang-format off
const OptionGroup AssemblerOptions{
    "Assembler options:",
    19,
    {
        {"--listing", "", "write BASE.lst",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.List_opt = true; return {}; }},
        {"--images", "", "write BASE.rom and BASE.ram",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.ROMRAM_opt = true; return {}; }},
        {"--cod", "", "write BASE.cod",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.Altb = true; return {}; }},
        {"--simuram", "", "write democom.ram in the current directory",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.simuram = true; return {}; }},
        {"--word-offset", "", "LDW/STW offsets are word offsets (default: byte offsets)",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.ByteOffset = false; return {}; }},
        {"--trap", "", "TRAP is an instruction; interrupts use a vector table",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.Trap_opt = true; return {}; }},
    },
};

// Apply is a plain function pointer, so the lambdas in these rows cannot capture anything and
// reach the settings only through line. Options that need a value checked use a Take function
// instead. The defaults named in the help texts, such as $100 and 100000000, are only text: no row
// sets them, so they must be kept equal to the initial values in CommandLine.
const OptionGroup RunOptions{
    "Run options:",
    23,
    {
        {"--mmu", "", "translate addresses through the MMU registers",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.MMUopt = true; return {}; }},
        {"--dollar", "", "write numbers as $1234 instead of 0x1234",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.dolopt = true; return {}; }},
        {"--interrupts", "", "the interrupt enable starts enabled",
         [](const std::string&, CommandLine& line) -> Outcome { line.Options.InterOPT = true; return {}; }},
        {"--isr", "VALUE", "interrupt service routine address (default $100)", TakeIsr},
        {"--break-on-error", "", "stop the run at the first emulator error",
         [](const std::string&, CommandLine& line) -> Outcome { line.Run.BreakOnError = true; return {}; }},
        {"--break", "LINE", "stop when the run reaches source line LINE (repeatable)", TakeBreak},
        {"--watch", "ADDRESS|LABEL|Rn[:r|w]", "stop once it is written (w, the default) or read (r) (repeatable)", TakeWatch},
        {"--max-steps", "N", "stop after N instructions (default 100000000)", TakeMaxSteps},
        {"--input", "TEXT", "characters typed into the terminal, one per interrupt", TakeInput},
        {"--clock", "N", "a clock interrupt after every N instructions", TakeClock},
        {"--regs", "", "print the registers after the run",
         [](const std::string&, CommandLine& line) -> Outcome { line.Run.PrintRegisters = true; return {}; }},
        {"--dump", "ADDR[:COUNT]", "print COUNT words from byte address ADDR after the run", TakeDump},
        {"--trace", "FILE", "write each executed instruction and its changes to FILE", TakeTrace},
        {"--trace-last", "N", "only the last N instructions in the trace (at most 1000000)", TakeTraceLast},
        {"--checks", "", "hints on likely mistakes of the program to stderr",
         [](const std::string&, CommandLine& line) -> Outcome { line.Run.Checks = true; return {}; }},
    },
};
// clang-format on

// Largest -j: more threads than this only cost memory.
constexpr std::uint64_t MaxJobs = 1024;

// The limit is checked before the cast, so narrowing to unsigned cannot lose digits. The message
// spells out 1024 and has to follow MaxJobs when that changes.
Outcome TakeJobs(const std::string& value, CommandLine& line)
{
    const auto count = ReadCount(value);
    if (!count || *count == 0 || *count > MaxJobs) return "invalid value for --jobs: '" + value + "' (1 to 1024)";
    line.Test.Jobs = static_cast<unsigned>(*count);
    return std::nullopt;
}

// The comparison is exact, so "Gradescope" with a capital is refused. A further format needs a
// branch here, the name in the message and the help row.
Outcome TakeFormat(const std::string& value, CommandLine& line)
{
    if (value != "gradescope") return "invalid value for --format: '" + value + "' (gradescope)";
    line.Test.Gradescope = true;
    return std::nullopt;
}

// The last --feedback wins, unlike --report, which collects its values.
Outcome TakeFeedback(const std::string& value, CommandLine& line)
{
    if (value.empty()) return std::string("option --feedback needs a folder name");
    line.Test.FeedbackFolder = value;
    return std::nullopt;
}

// Adds to the list, so that one run can write several formats. The extension that chooses the
// format is not looked at here, so an unknown one passes this check.
Outcome TakeReport(const std::string& value, CommandLine& line)
{
    if (value.empty()) return std::string("option --report needs a file name");
    line.Test.ReportFiles.push_back(value);
    return std::nullopt;
}

// A row has a single name, so the short form -j is a row of its own with the same handler. When
// both are given, the later one sets Jobs.
const OptionGroup TestOptions{
    "Options:",
    19,
    {
        {"--jobs", "N", "grade with N threads (default: one per core)", TakeJobs},
        {"-j", "N", "the same as --jobs", TakeJobs},
        {"--report", "FILE", "write a report in the format of FILE's extension (may be repeated)", TakeReport},
        {"--format", "NAME", "gradescope: a .json report is Gradescope's results.json, as any results.json is",
         TakeFormat},
        {"--feedback", "DIR", "write a feedback file per submission into DIR, for the student", TakeFeedback},
        {"--verbose", "", "print every failed case's reasons and hint (always for one submission)",
         [](const std::string&, CommandLine& line) -> Outcome {
             // Records only that the option was given; the rule in the help text that a single
             // submission gets the details anyway is not applied here.
             line.Test.Verbose = true;
             return {};
         }},
    },
};

// Shared by the asm and run rows, so that both describe the reading of FILE in the same words.
const char* const SourceText =
    "FILE is read as UTF-8; a byte that is no valid UTF-8 is read as its Windows-1252\n"
    "character, a byte order mark at the start is dropped. A FILE that looks like UTF-16\n"
    "is read the same way, and stderr says to save it as UTF-8. A FILE above 64 MiB is\n"
    "refused.\n"
    "No output file may be FILE itself.\n";

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep
// references to its rows. The rows point to the option groups instead of copying them, which lets
// asm and run share AssemblerOptions. asm and run leave out Operands and get the default FILE; lsp
// and dap give an empty list on purpose, since dropping those last braces would make them require
// a FILE. The exit statuses in the texts repeat the values of ExitStatus and must change with
// them.
const std::vector<CommandRow>& Commands()
{
    static const std::vector<CommandRow> commands{
        {"asm",
         Subcommand::Asm,
         "asm [ASSEMBLER OPTIONS] FILE",
         {"Assembles FILE. Errors go to stderr as FILE:LINE: TEXT, the status text to stdout.\n"
          "Exit status: 0 no errors, 1 errors in the source, 2 usage or file error.\n",
          SourceText},
         {&AssemblerOptions}},
        {"run",
         Subcommand::Run,
         "run [ASSEMBLER OPTIONS] [RUN OPTIONS] FILE",
         {"Assembles FILE and runs it from address 0 until the machine stops. Each line of the\n"
          "terminal goes to stdout once the output has moved past it, the rest before a clear\n"
          "and at the end; emulator errors go to stderr.\n"
          "--trace writes one line per executed instruction, its fields separated by tabs:\n"
          "number, address, word, instruction, source line, and what it changed. It grows by\n"
          "about 40 bytes per instruction, 4 GB at the default --max-steps; --trace-last N\n"
          "(at most 1000000) keeps only the last N. A write to it that fails stops the run.\n"
          "--checks points out likely mistakes on stderr, each once, as FILE:LINE: Hinweis: TEXT;\n"
          "the run, stdout and the exit status stay as they are.\n"
          "Exit status: 0 HALT, 1 errors in the source, 2 usage or file error,\n"
          "3 --max-steps, a --break line or a --watch reached, 4 stopped by an emulator error.\n",
          SourceText},
         {&AssemblerOptions, &RunOptions}},
        {"test",
         Subcommand::Test,
         "test [-j N] [--report FILE]... [--format gradescope] [--feedback DIR] [--verbose] TESTFILE SUBMISSION...",
         {"Grades submissions against the cases of TESTFILE (JSON, see the manual). A SUBMISSION\n"
          "is a source file or a folder, searched for .asm and .zsm files below it (links\n"
          "followed, each file once, AppleDouble files ._* skipped; what cannot be read is\n"
          "graded as unreadable). Each submission is assembled on its own with the test file's\n"
          "options, the fixture after its last word; each case runs on a fresh machine, bounded\n"
          "by its instruction limit. One line per submission with its points and the failed\n"
          "cases, then a summary, go to stdout; for one submission, or with --verbose, each\n"
          "failed case's reasons and hint too. --report writes FILE.csv (a row per submission\n"
          "and case), FILE.json, FILE.xml (JUnit XML) or FILE.html (charts for staff), chosen by\n"
          "the extension; give it once per format. Each report's folder is checked before\n"
          "grading starts; a report is never the test file, a submission or anything but a\n"
          "regular file. --feedback writes a German text per submission, to hand back.\n"
          "Exit status: 0 every case of every submission passed, 1 some failed,\n"
          "2 bad test file (a fixture that does not assemble too), usage or file error.\n"},
         {&TestOptions},
         {"TESTFILE", "SUBMISSION"},
         true},
        {"lsp",
         Subcommand::Lsp,
         "lsp",
         {"A language server for Q5 assembly: speaks the Language Server Protocol on stdin and\n"
          "stdout (diagnostics, highlighting, hover, completion, signature help, definition,\n"
          "references, rename, document and workspace symbols, folding, quick fixes). Start it\n"
          "from the editor, not by hand. Besides the errors it warns where the code shows a\n"
          "mistake for certain (a call that overwrites an unsaved R15, an RFI no path from the\n"
          "ISR address reaches), with the check's switch as the warning's code. The client may\n"
          "set the assembler options, the ISR address and the switches in\n"
          "initializationOptions and workspace/didChangeConfiguration:\n"
          "{\"trap\": true, \"wordOffset\": true, \"isr\": \"$200\", \"CheckReturn\": false}.\n"
          "Exit status: 0 after shutdown and exit, 1 when the input ended without them.\n"},
         {},
         {}},
        {"dap",
         Subcommand::Dap,
         "dap",
         {"A debug adapter for Q5 programs: speaks the Debug Adapter Protocol on stdin and\n"
          "stdout. Start it from the editor, not by hand. The launch request names the source\n"
          "in \"program\" and takes q5 run's options: \"mmu\", \"interrupts\", \"isr\",\n"
          "\"clock\" (a tick every N instructions, or \"20ms\": every 20 ms of the wall clock,\n"
          "recorded where it came), \"breakOnError\", \"input\", and the assembler's \"trap\"\n"
          "and \"wordOffset\"; \"stopOnEntry\" stops before the first instruction.\n"
          "Breakpoints on lines, continue, step over, step in, step out, pause, and back in\n"
          "time: step back, reverse continue; restart assembles anew. The stack has a frame\n"
          "for each open JSR or BSRI call. HALT stops; terminate ends the program. Conditions\n"
          "such as R3 == 5 or [0x8000] > 2, hit counts, labels as function breakpoints; the\n"
          "debug console evaluates the same expressions, and \":type TEXT\" types TEXT.\n"
          "Exit status: 0 after disconnect, 1 when the input ended without it.\n"},
         {},
         {}},
    };
    return commands;
}
