// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourcePrinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

using namespace PrintLayout;

namespace {

// Lays source lines out on pages and prints them. PrintSource opens a painter on the printer and
// wraps both in a canvas, which keeps only references to them. PrintLines then chooses positions
// and page breaks, expands each line's tabs and draws through the PrintCanvas interface alone, so
// the layout does not depend on a printer.
class PainterCanvas : public PrintCanvas {
public:
    PainterCanvas(QPainter& painter, QPrinter& printer) : m_painter(painter), m_printer(printer) {}
    void TextOut(int x, int y, const QString& text) override
    {
        // drawText places the baseline at y, so the ascent moves the text's top there.
        m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
    }
    void NewPage() override { m_printer.newPage(); }

private:
    QPainter& m_painter;
    QPrinter& m_printer;
};

}  // namespace

QString ExpandTabs(const QString& line)
{
    QByteArray expanded;
    int column = 0;
    for (const char byte : line.toUtf8()) {
        if (byte != '\t') {
            expanded += byte;
            ++column;
            continue;
        }
        // Tested after the first blank: a tab at column 3 gives seven blanks, one at column 10
        // gives ten.
        do {
            expanded += ' ';
            ++column;
        } while (column % TabWidth != 0);
    }
    return QString::fromUtf8(expanded);
}

QString PageNumberText(int page) { return QStringLiteral("- %1 -").arg(page); }

void PrintLines(const QStringList& lines, PrintCanvas& canvas)
{
    int lineOnPage = 0;
    int page = 1;
    int y = FirstPageTop;
    bool pageFull = false;
    for (const QString& line : lines) {
        // A new page begins only when a line is there to go on it: no blank last sheet.
        if (pageFull) {
            canvas.NewPage();
            pageFull = false;
        }
        canvas.TextOut(Left, y, ExpandTabs(line));
        if (lineOnPage < LinesPerPage - 1) {
            ++lineOnPage;
            y += LineStep;
            continue;
        }
        canvas.TextOut(PageNumberX, PageNumberY, PageNumberText(page));
        ++page;
        lineOnPage = 0;
        y = LaterPageTop;
        pageFull = true;
    }
    // Numbers a last page that is only partly filled. Zero means no lines at all or a full page
    // numbered in the loop: 67 lines get page 1 there, page 2 here.
    if (lineOnPage > 0) canvas.TextOut(PageNumberX, PageNumberY, PageNumberText(page));
}

bool PrintSource(const QStringList& lines, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(FontPoints);
    painter.setFont(font);
    PainterCanvas canvas(painter, printer);
    PrintLines(lines, canvas);
    return painter.end();
}
