#include "cli/Arguments.h"

#include "cli/InputText.h"
#include "dialogs/IntegerText.h"

#include <QString>

#include <charconv>

using namespace q5;

namespace {

const char* const MainUsage =
    "Usage: q5 asm [ASSEMBLER OPTIONS] FILE\n"
    "       q5 run [ASSEMBLER OPTIONS] [RUN OPTIONS] FILE\n"
    "       q5 --help | --version\n"
    "\n"
    "Assembles and runs programs for the Q5 processor.\n"
    "Run 'q5 asm --help' or 'q5 run --help' for the options.\n";

const char* const AssemblerOptionsUsage =
    "Assembler options:\n"
    "  --listing        write BASE.lst\n"
    "  --images         write BASE.rom and BASE.ram\n"
    "  --cod            write BASE.cod\n"
    "  --simuram        write democom.ram in the current directory\n"
    "  --word-offset    LDW/STW offsets are word offsets (default: byte offsets)\n"
    "  --trap           TRAP is an instruction; interrupts use a vector table\n";

const char* const AsmUsage =
    "Usage: q5 asm [ASSEMBLER OPTIONS] FILE\n"
    "\n"
    "Assembles FILE. Errors go to stderr as FILE:LINE: TEXT, the status text to stdout.\n"
    "Exit status: 0 no errors, 1 errors in the source, 2 usage or file error.\n"
    "\n";

const char* const SourceUsage =
    "FILE is read as UTF-8; a byte that is no valid UTF-8 is read as its Windows-1252\n"
    "character, a byte order mark at the start is dropped. A FILE above 64 MiB is refused.\n"
    "No output file may be FILE itself.\n"
    "\n";

const char* const RunUsage =
    "Usage: q5 run [ASSEMBLER OPTIONS] [RUN OPTIONS] FILE\n"
    "\n"
    "Assembles FILE and runs it from address 0 until the machine stops. Each line of the\n"
    "terminal goes to stdout once the output has moved past it, the last one at the end;\n"
    "emulator errors go to stderr.\n"
    "Exit status: 0 HALT, 1 errors in the source, 2 usage or file error,\n"
    "3 --max-steps reached, 4 stopped by an emulator error.\n"
    "\n";

const char* const RunOptionsUsage =
    "Run options:\n"
    "  --mmu                translate addresses through the MMU registers\n"
    "  --dollar             write numbers as $1234 instead of 0x1234\n"
    "  --interrupts         the interrupt enable starts enabled\n"
    "  --isr VALUE          interrupt service routine address (default $100)\n"
    "  --break-on-error     stop the run at the first emulator error\n"
    "  --max-steps N        stop after N instructions (default 100000000)\n"
    "  --input TEXT         characters typed into the terminal, one per interrupt\n"
    "  --clock N            a clock interrupt after every N instructions\n"
    "  --regs               print the registers after the run\n"
    "  --dump ADDR[:COUNT]  print COUNT words from byte address ADDR after the run\n";

std::optional<std::uint64_t> ReadCount(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ReadAddressText(const std::string& text)
{
    return ReadInteger(QString::fromStdString(text));
}

// Sets one assembler option; false when the name is none.
bool TakeAssemblerOption(const std::string& name, OptionSet& options)
{
    if (name == "--listing") options.List_opt = true;
    else if (name == "--images") options.ROMRAM_opt = true;
    else if (name == "--cod") options.Altb = true;
    else if (name == "--simuram") options.simuram = true;
    else if (name == "--word-offset") options.ByteOffset = false;
    else if (name == "--trap") options.Trap_opt = true;
    else return false;
    return true;
}

ParsedArguments Fail(std::string message)
{
    ParsedArguments parsed;
    parsed.What = ParsedArguments::Action::UsageError;
    parsed.Error = std::move(message);
    return parsed;
}

// Applies a run option with a value; an error text when the value is malformed.
std::optional<std::string> TakeRunValue(const std::string& name, const std::string& value, CommandLine& line)
{
    RunSettings& run = line.Run;
    if (name == "--isr") {
        const auto number = ReadAddressText(value);
        if (!number) return "invalid value for --isr: '" + value + "'";
        line.Options.IsrAddress = static_cast<Word>(*number);
    } else if (name == "--max-steps") {
        const auto count = ReadCount(value);
        if (!count) return "invalid value for --max-steps: '" + value + "'";
        run.MaxSteps = *count;
    } else if (name == "--input") {
        InputCodes input = ReadInputCodes(value);
        if (!input.Error.empty()) return input.Error;
        run.Input = std::move(input.Codes);
    } else if (name == "--clock") {
        const auto count = ReadCount(value);
        if (!count || *count == 0) return "invalid value for --clock: '" + value + "'";
        run.ClockEvery = *count;
    } else if (name == "--dump") {
        DumpRequest dump;
        const auto colon = value.find(':');
        const auto address = ReadAddressText(value.substr(0, colon));
        if (!address) return "invalid address for --dump: '" + value + "'";
        if (*address < 0 || *address > 0xFFFF) return "address for --dump outside 0 to 0xFFFF: '" + value + "'";
        dump.Address = static_cast<Word>(*address);
        if (colon != std::string::npos) {
            const auto count = ReadCount(value.substr(colon + 1));
            if (!count || *count > 0x8000) return "invalid count for --dump: '" + value + "'";
            dump.Count = static_cast<std::uint32_t>(*count);
        }
        run.Dumps.push_back(dump);
    }
    return std::nullopt;
}

bool TakesValue(const std::string& name)
{
    return name == "--isr" || name == "--max-steps" || name == "--input" || name == "--clock"
           || name == "--dump";
}

bool TakeRunFlag(const std::string& name, CommandLine& line)
{
    if (name == "--mmu") line.Options.MMUopt = true;
    else if (name == "--dollar") line.Options.dolopt = true;
    else if (name == "--interrupts") line.Options.InterOPT = true;
    else if (name == "--break-on-error") line.Run.BreakOnError = true;
    else if (name == "--regs") line.Run.PrintRegisters = true;
    else return false;
    return true;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args)
{
    ParsedArguments parsed;
    if (args.empty()) return Fail("missing command (try 'q5 --help')");

    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        parsed.What = ParsedArguments::Action::PrintUsage;
        parsed.UsageText = MainUsage;
        return parsed;
    }
    if (first == "--version") {
        parsed.What = ParsedArguments::Action::PrintVersion;
        return parsed;
    }
    if (first == "asm") parsed.Line.Command = Subcommand::Asm;
    else if (first == "run") parsed.Line.Command = Subcommand::Run;
    else return Fail("unknown command '" + first + "' (try 'q5 --help')");

    const bool isRun = parsed.Line.Command == Subcommand::Run;
    bool optionsEnded = false;
    bool haveFile = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                parsed.What = ParsedArguments::Action::PrintUsage;
                parsed.UsageText = std::string(isRun ? RunUsage : AsmUsage) + SourceUsage + AssemblerOptionsUsage
                                   + (isRun ? std::string("\n") + RunOptionsUsage : std::string());
                return parsed;
            }
            std::string name = arg;
            std::optional<std::string> inlineValue;
            if (const auto equals = arg.find('='); equals != std::string::npos) {
                name = arg.substr(0, equals);
                inlineValue = arg.substr(equals + 1);
            }
            if (!inlineValue && TakeAssemblerOption(name, parsed.Line.Options)) continue;
            if (isRun && !inlineValue && TakeRunFlag(name, parsed.Line)) continue;
            if (isRun && TakesValue(name)) {
                std::string value;
                if (inlineValue) {
                    value = *inlineValue;
                } else {
                    if (i + 1 >= args.size()) return Fail("option " + name + " needs a value");
                    value = args[++i];
                }
                if (auto error = TakeRunValue(name, value, parsed.Line)) return Fail(*error);
                continue;
            }
            return Fail("unknown option '" + arg + "' (try 'q5 " + first + " --help')");
        }
        if (haveFile) return Fail("more than one FILE given: '" + arg + "'");
        parsed.Line.File = arg;
        haveFile = true;
    }
    if (!haveFile) return Fail("missing FILE (try 'q5 " + first + " --help')");
    parsed.What = ParsedArguments::Action::Execute;
    return parsed;
}
