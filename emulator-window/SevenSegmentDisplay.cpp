// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/SevenSegmentDisplay.h"

#include <QPainter>

using namespace q5;

namespace {

constexpr int DisplayWidth = 152;
constexpr int DisplayHeight = 52;
constexpr int FrameInset = 1;  // the first frame's corner from the display's
const QColor FrameColour(0, 128, 0);
const QColor SegmentColour(255, 0, 0);

}  // namespace

const std::array<SevenSegmentDisplay::Segment, 7> SevenSegmentDisplay::SegmentTable = {{
    {7, 5, true},     // top
    {7, 25, true},    // middle
    {7, 45, true},    // bottom
    {5, 7, false},    // upper left
    {5, 27, false},   // lower left
    {25, 7, false},   // upper right
    {25, 27, false},  // lower right
}};

// 0..9, then A, b, C, d, E, F.
const std::array<std::uint8_t, 16> SevenSegmentDisplay::DigitPatterns = {125, 96,  55,  103, 106, 79,  95, 97,
                                                                         127, 111, 123, 94,  29,  118, 31, 27};

SevenSegmentDisplay::SevenSegmentDisplay(const Word& value, QWidget* parent) : QWidget(parent), m_value(value)
{
    setObjectName(QStringLiteral("Display"));
    setFixedSize(DisplayWidth, DisplayHeight);
}

void SevenSegmentDisplay::ValueChanged()
{
    // A program may write the display millions of times a second; one repaint per turn
    // of the event loop shows the last value, which is all the eye can see.
    if (m_updatePending) return;
    m_updatePending = true;
    update();
}

void SevenSegmentDisplay::paintEvent(QPaintEvent*)
{
    m_updatePending = false;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (int k = 0; k < 4; ++k)
        PaintDigit(painter, FrameInset + DigitSpacing * k, FrameInset, (m_value >> (12 - 4 * k)) & 15);
}

void SevenSegmentDisplay::PaintDigit(QPainter& painter, int left, int top, int digit) const
{
    painter.setPen(FrameColour);
    painter.drawLine(left, top, left + FrameWidth, top);
    painter.drawLine(left + FrameWidth, top, left + FrameWidth, top + FrameHeight);
    painter.drawLine(left + FrameWidth, top + FrameHeight, left, top + FrameHeight);
    painter.drawLine(left, top + FrameHeight, left, top);
    painter.setPen(SegmentColour);
    for (std::size_t i = 0; i < SegmentTable.size(); ++i) {
        if ((DigitPatterns[static_cast<std::size_t>(digit)] & (1u << i)) == 0) continue;
        const Segment& s = SegmentTable[i];
        const int x = left + s.X;
        const int y = top + s.Y;
        painter.drawLine(x, y, s.Horizontal ? x + SegmentLength : x, s.Horizontal ? y : y + SegmentLength);
    }
}
