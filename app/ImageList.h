// SPDX-License-Identifier: GPL-3.0-or-later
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

// Once at start-up: the icon theme of the file dialogs and message boxes where the desktop
// names none.
void UseInstalledTheme();

// Built into the program where a standard picture fits, drawn here otherwise.
QIcon ImageIcon(Image image);

// The error marker of the gutter: a red round sign with a white exclamation mark.
QPixmap ErrorMarkerPixmap();
