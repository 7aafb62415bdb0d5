#include "assembler/AssembleCommand.h"

#include "assembler/Assembler.h"
#include "assembler/Listing.h"
#include "assembler/OutputFiles.h"
#include "assembler/Pass1.h"
#include "assembler/Pass2.h"
#include "dialogs/OptionSet.h"

#include <QFile>

namespace {

QString FileMessage(const QFile& file) { return file.fileName() + QStringLiteral(": ") + file.errorString(); }

// Writes and closes an opened file; the system's message on failure.
QString Finish(QFile& file, const QByteArray& contents)
{
    const bool written = file.write(contents) == contents.size() && file.flush();
    const QString message = written ? QString() : FileMessage(file);
    file.close();
    return message;
}

// The .rom and .ram images: both files are created before either is written.
QString WriteImageFiles(const Assembler& assembler, const QString& base)
{
    QFile rom(base + QStringLiteral(".rom"));
    if (!rom.open(QIODevice::WriteOnly | QIODevice::Truncate)) return FileMessage(rom);
    QFile ram(base + QStringLiteral(".ram"));
    if (!ram.open(QIODevice::WriteOnly | QIODevice::Truncate)) return FileMessage(ram);
    const ImageFiles images = BuildImageFiles(assembler);
    if (QString error = Finish(rom, images.Rom); !error.isEmpty()) return error;
    return Finish(ram, images.Ram);
}

}  // namespace

AssembleOutcome AssembleSource(Assembler& assembler, const QStringList& lines, const OptionSet& options)
{
    AssembleOutcome outcome;
    ResetAssembler(assembler);

    if (Pass1(assembler, lines)) {
        outcome.Pass1Aborted = true;
        return outcome;
    }

    // The listing file is created before pass 2 and written when the symbols follow.
    assembler.BaseName = BaseNameOf(assembler.SourceFileName);
    QFile listing(assembler.BaseName + QStringLiteral(".lst"));
    if (options.List_opt) {
        if (!listing.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            outcome.FileError = FileMessage(listing);
            outcome.FailedStep = OutputStep::Listing;
            return outcome;
        }
        assembler.ListingOpen = true;
    }

    Pass2(assembler, lines, options);
    outcome.StatusText = assembler.HasErrors ? StatusWithErrors : StatusNoErrors;

    if (options.List_opt) {
        WriteSymbolListing(assembler);
        assembler.ListingOpen = false;
        outcome.FileError = Finish(listing, assembler.Listing);
        assembler.Listing.clear();
        if (!outcome.FileError.isEmpty()) {
            outcome.FailedStep = OutputStep::Listing;
            return outcome;
        }
    }

    if (!assembler.Errors.Empty()) return outcome;
    const auto write = [&](bool wanted, OutputStep step, auto writer) {
        if (!wanted || !outcome.FileError.isEmpty()) return;
        outcome.FileError = writer();
        if (!outcome.FileError.isEmpty()) outcome.FailedStep = step;
    };
    write(options.ROMRAM_opt, OutputStep::ImageFiles, [&] { return WriteImageFiles(assembler, assembler.BaseName); });
    write(options.Altb, OutputStep::CodeFile,
          [&] { return WriteWholeFile(assembler.BaseName + QStringLiteral(".cod"), BuildCodeFile(assembler)); });
    write(options.simuram, OutputStep::SimulationRam,
          [&] { return WriteWholeFile(SimulationRamFileName, BuildSimulationRam(assembler)); });
    return outcome;
}
