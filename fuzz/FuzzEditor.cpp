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

namespace {

Workbench* TheWorkbench = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EnterWorkFolder();
    // Kept for the whole process: libFuzzer ends it with exit().
    new QApplication(*argc, *argv);
    TheWorkbench = new Workbench(*new ScriptedDialogs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = "prog.asm";
    if (!WriteWorkFile(name, data, size)) __builtin_trap();
    MainWindow& window = TheWorkbench->Form1;
    if (!window.OpenFile(QString::fromStdString(name))) __builtin_trap();
    QCoreApplication::processEvents();

    const SourceReadResult read = ReadSourceFile(name);
    const QStringList shown = window.Editor()->Lines();
    if (shown != read.Lines) __builtin_trap();
    if (window.Editor()->LineCount() != shown.size()) __builtin_trap();
    return 0;
}
