// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace q5 {

struct Assembler;
struct OptionSet;

// The message pass 1 shows when it stops the assembly. The leading blank and the "!!!" are
// part of the text users and course sheets know; q5 drops only the blank.
inline const QString Pass1AbortMessage = QStringLiteral(" Fehler in Pass1 --> Abbruch !!!");
inline const QString StatusNoErrors = QStringLiteral("Keine Fehler gefunden!");
inline const QString StatusWithErrors = QStringLiteral("Die Datei enthält leider Fehler");

// The output files in the order the command writes them.
enum class OutputStep { None, Listing, ImageFiles, CodeFile, SimulationRam };

// How an assemble command ended. The error entries themselves are in Assembler::Errors.
struct AssembleOutcome {
    bool Pass1Aborted = false;                 // pass 1 stopped the assembly; show Pass1AbortMessage
    bool Pass2Ran = false;                     // the lines went through pass 2; StatusText is set
    bool EmulatorOffered = false;              // no error and the listing complete: the code may be run
    QString StatusText;                        // empty unless Pass2Ran
    QString FileError;                         // an output file failed: its system message; later steps skipped
    OutputStep FailedStep = OutputStep::None;  // which file FileError is about
};

// The whole assemble command without its window: resets the assembler, runs both passes
// over the editor's lines and writes the files the options select, next to
// Assembler::SourceFileName (democom.ram in the current directory).
AssembleOutcome AssembleSource(Assembler& assembler, const QStringList& lines, const OptionSet& options);

}  // namespace q5
