#include "app/GermanTexts.h"
#include "app/ImageList.h"
#include "app/Workbench.h"
#include "dialogs/ProgramName.h"
#include "dialogs/UserDialogs.h"

#include <QApplication>

using namespace q5;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        workbench.Form1.OpenFile(arguments.at(1));
    // After the file: a text brought back replaces an unchanged one, never the reverse.
    workbench.Form1.OfferRecoveredWork();
    return QApplication::exec();
}
