// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

// Where the printed text goes: a page canvas in device pixels. TextOut places the top
// left corner of the text.
struct PrintCanvas {
    virtual ~PrintCanvas() = default;
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual void NewPage() = 0;
};

// The page layout in device pixels; it fills an A4 or letter page at PrintResolution dpi.
namespace PrintLayout {
constexpr int Left = 610;
constexpr int FirstPageTop = 270;
constexpr int LaterPageTop = 180;
constexpr int LineStep = 90;
constexpr int LinesPerPage = 66;
constexpr int PageNumberX = 2150;
constexpr int PageNumberY = 6500;
constexpr int TabWidth = 10;
constexpr int FontPoints = 8;
constexpr int PrintResolution = 600;
}  // namespace PrintLayout

// A tab becomes blanks, at least one, up to the next multiple of TabWidth. Columns count
// the bytes of the UTF-8 text, as the printer of the course's lab has always counted them.
QString ExpandTabs(const QString& line);

// "- 3 -" for page 3.
QString PageNumberText(int page);

// Lays the lines out onto pages, each page with its number at the bottom.
void PrintLines(const QStringList& lines, PrintCanvas& canvas);

// Prints onto a printer already set up; false when the print job could not be started.
bool PrintSource(const QStringList& lines, QPrinter& printer);
