// SPDX-License-Identifier: GPL-3.0-or-later
// Opens arbitrary bytes as a source file in the workbench (offscreen) and checks that the
// editor shows exactly the lines q5 reads from the same file: nothing of the text may be
// lost or changed on its way into the editor and out of it again.
#include "app/Workbench.h"
#include "cli/SourceFile.h"
#include "fuzz/WorkFolder.h"
#include "tests/windows/ScriptedDialogs.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace q5;

namespace {

ScriptedDialogs* TheDialogs = nullptr;
Workbench* TheWorkbench = nullptr;

// Shows where the editor's lines first differ from the file's, then crashes.
[[noreturn]] void LinesDiffer(const QStringList& shown, const QStringList& read)
{
    qsizetype line = 0;
    while (line < shown.size() && line < read.size() && shown[line] == read[line]) ++line;
    std::fprintf(stderr, "editor shows %lld lines, the file has %lld; first difference in line %lld:\n",
                 static_cast<long long>(shown.size()), static_cast<long long>(read.size()),
                 static_cast<long long>(line + 1));
    const auto dump = [line](const char* who, const QStringList& lines) {
        const QString text = line < lines.size() ? lines[line] : QStringLiteral("(none)");
        std::fprintf(stderr, "  %s: %s\n", who, text.toUtf8().toPercentEncoding(" $;:,.()").constData());
    };
    dump("editor", shown);
    dump("file", read);
    __builtin_trap();
}

}  // namespace

// Fontconfig keeps the patterns of the fallback fonts it looks up for new characters and
// never frees them; that is its cache, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole process: libFuzzer ends it with exit().
    new QApplication(*argc, *argv);
    TheDialogs = new ScriptedDialogs;
    TheWorkbench = new Workbench(*TheDialogs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InWorkFolder folder;
    const std::string name = "prog.asm";
    if (!WriteFile(name, data, size)) __builtin_trap();
    MainWindow& window = TheWorkbench->Form1;
    if (!window.OpenFile(QString::fromStdString(name))) __builtin_trap();
    QCoreApplication::processEvents();
    TheDialogs->Messages.clear();  // the note about Windows-1252 bytes, for one input

    const SourceReadResult read = ReadSourceFile(name);
    const QStringList shown = window.Editor()->Lines();
    if (shown != read.Lines) LinesDiffer(shown, read.Lines);
    if (window.Editor()->LineCount() != shown.size()) __builtin_trap();
    return 0;
}
