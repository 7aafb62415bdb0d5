#pragma once

#include <QIcon>
#include <QPixmap>

// The images of menu, tool bar and gutter, 16 by 16 pixels, in the order of the window's
// image list.
enum class Image {
    Error,
    New,
    Save,
    Open,
    Copy,
    Paste,
    Cut,
    Find,
    Undo,
    Redo,
    Assemble,
    Emulator,
    Delete,
    Manual,
    Info,
    Print,
    Options,
    Exit,
    SaveAs,
};

constexpr int ImageCount = 19;
constexpr int ImageSize = 16;

// Once at start-up, before any icon is looked up: the theme ImageIcon takes its pictures from.
void UseInstalledTheme();

// Taken from the desktop's icon theme where it has a fitting picture, drawn here otherwise.
QIcon ImageIcon(Image image);

// The error marker of the gutter: a red round sign with a white exclamation mark.
QPixmap ErrorMarkerPixmap();
