// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/GermanTexts.h"
#include "app/ImageList.h"
#include "app/Workbench.h"
#include "dialogs/ProgramName.h"
#include "dialogs/UserDialogs.h"

#include <QApplication>

#include <cstdio>

using namespace q5;

namespace {

// Usage and version need no display: answered before Qt looks for one, so they work on a
// server and in a terminal without a desktop.
bool AnsweredWithoutWindow(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const WorkbenchArguments parsed = ParseWorkbenchArguments(arguments);
    if (parsed.What == WorkbenchArguments::Action::PrintUsage) {
        std::fputs(WorkbenchUsageText().toLocal8Bit().constData(), stdout);
        return true;
    }
    if (parsed.What == WorkbenchArguments::Action::PrintVersion) {
        std::fputs(WorkbenchVersionText().toLocal8Bit().constData(), stdout);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnsweredWithoutWindow(argc, argv)) return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;

    QApplication app(argc, argv);
    // Only now are Qt's own options (-platform and the like) out of the way.
    const WorkbenchArguments parsed = ParseWorkbenchArguments(QApplication::arguments().mid(1));
    if (parsed.What == WorkbenchArguments::Action::UsageError) {
        std::fprintf(stderr, "q5workbench: %s\nTry 'q5workbench --help'.\n", parsed.Error.toLocal8Bit().constData());
        return 2;
    }

    QApplication::setApplicationName(ProgramName());
    UseGermanStandardTexts(app);
    UseInstalledTheme();
    QApplication::setDesktopFileName(QStringLiteral("q5workbench"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("q5workbench"), ImageIcon(Image::Assemble)));
    // The other windows may still be open when the main window closes; the program ends anyway.
    QApplication::setQuitOnLastWindowClosed(false);

    DesktopDialogs dialogs;
    Workbench workbench(dialogs);
    QObject::connect(&workbench.Form1, &MainWindow::ProgramEnds, &app, &QApplication::quit);
    workbench.Form1.show();
    // Without a window manager nobody else gives the new window the keyboard and its shortcuts.
    workbench.Form1.activateWindow();
    // The desktop passes the file the user opened the program with.
    if (!parsed.File.isEmpty()) workbench.Form1.OpenFile(parsed.File);
    // After the file: a text brought back replaces an unchanged one, never the reverse.
    workbench.Form1.OfferRecoveredWork();
    return QApplication::exec();
}
