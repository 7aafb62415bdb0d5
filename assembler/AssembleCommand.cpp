// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssembleCommand.h"

#include "assembler/Assembler.h"
#include "assembler/Listing.h"
#include "assembler/OutputFile.h"
#include "assembler/OutputFiles.h"
#include "assembler/Pass1.h"
#include "assembler/Pass2.h"
#include "options/OptionSet.h"

namespace q5 {

namespace {

// The .rom and .ram images: both files are created before either is written.
QString WriteImageFiles(const Assembler& assembler, const QString& base)
{
    OutputFile rom(base + QStringLiteral(".rom"));
    if (QString error = rom.Create(assembler.SourceFileName); !error.isEmpty()) return error;
    OutputFile ram(base + QStringLiteral(".ram"));
    if (QString error = ram.Create(assembler.SourceFileName); !error.isEmpty()) return error;
    const ImageFiles images = BuildImageFiles(assembler);
    if (QString error = rom.Finish(images.Rom); !error.isEmpty()) return error;
    return ram.Finish(images.Ram);
}

// A file written in one go.
QString WriteWholeFile(const QString& path, const QByteArray& contents, const QString& sourcePath)
{
    OutputFile file(path);
    if (QString error = file.Create(sourcePath); !error.isEmpty()) return error;
    return file.Finish(contents);
}

}  // namespace

AssembleOutcome AssembleSource(Assembler& assembler, const QStringList& lines, const OptionSet& options)
{
    AssembleOutcome outcome;
    // Empties the error list as well, so HasErrors below speaks only of this run. SourceFileName
    // survives the reset and names the output files.
    ResetAssembler(assembler);

    // True means pass 1 gave up: no file has been created yet, and StatusText stays empty.
    if (Pass1(assembler, lines)) {
        outcome.Pass1Aborted = true;
        return outcome;
    }

    // The listing file is created before pass 2 and written when the symbols follow.
    assembler.BaseName = BaseNameOf(assembler.SourceFileName);
    // Made even without List_opt, because the object must last from Create, before pass 2, to
    // Finish after it.
    OutputFile listing(assembler.BaseName + QStringLiteral(".lst"));
    if (options.List_opt) {
        outcome.FileError = listing.Create(assembler.SourceFileName);
        if (!outcome.FileError.isEmpty()) {
            outcome.FailedStep = OutputStep::Listing;
            return outcome;
        }
        // Set only once the file exists; a listing that cannot be created ends the command before
        // pass 2.
        assembler.ListingOpen = true;
    }

    Pass2(assembler, lines, options);
    outcome.Pass2Ran = true;
    outcome.StatusText = assembler.HasErrors() ? StatusWithErrors : StatusNoErrors;

    if (options.List_opt) {
        WriteSymbolListing(assembler);
        assembler.ListingOpen = false;
        outcome.FileError = listing.Finish(assembler.Listing);
        // Dropped whether or not Finish succeeded, since the assembler outlives this command and
        // would hold the whole text until the next reset.
        assembler.Listing.clear();
        if (!outcome.FileError.isEmpty()) {
            outcome.FailedStep = OutputStep::Listing;
            return outcome;
        }
    }

    // A source with errors still gets its listing, finished above, but no image, code or
    // simulation file.
    if (assembler.HasErrors()) return outcome;
    // Offered before the image files are written: a failing image leaves a runnable code image.
    outcome.EmulatorOffered = true;
    // The first failure sticks: once FileError is set, later calls return without running their
    // writer, so FailedStep keeps naming the file the message is about. If the .rom cannot be
    // created, FailedStep is ImageFiles and neither the .cod file nor the simulation RAM is tried.
    const auto write = [&](bool wanted, OutputStep step, auto writer) {
        if (!wanted || !outcome.FileError.isEmpty()) return;
        outcome.FileError = writer();
        if (!outcome.FileError.isEmpty()) outcome.FailedStep = step;
    };
    write(options.ROMRAM_opt, OutputStep::ImageFiles, [&] { return WriteImageFiles(assembler, assembler.BaseName); });
    write(options.Altb, OutputStep::CodeFile, [&] {
        return WriteWholeFile(assembler.BaseName + QStringLiteral(".cod"), BuildCodeFile(assembler),
                              assembler.SourceFileName);
    });
    write(options.simuram, OutputStep::SimulationRam, [&] {
        return WriteWholeFile(SimulationRamFileName, BuildSimulationRam(assembler), assembler.SourceFileName);
    });
    return outcome;
}

}  // namespace q5
