// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QWidget>

#include <array>

// The four-digit seven-segment display: the word the program last wrote to the display
// port, most significant digit on the left, in green frames with red segments.
class SevenSegmentDisplay : public QWidget {
    Q_OBJECT
public:
    // A segment: a stroke 16 pixels long from its start, across or down.
    struct Segment {
        int X;
        int Y;
        bool Horizontal;
    };
    static constexpr int SegmentLength = 16;
    static constexpr int DigitSpacing = 40;  // from one frame to the next
    static constexpr int FrameWidth = 30;
    static constexpr int FrameHeight = 50;
    static const std::array<Segment, 7> SegmentTable;
    static const std::array<std::uint8_t, 16> DigitPatterns;  // bit i-1: segment i lit

    SevenSegmentDisplay(const q5::Word& value, QWidget* parent);

    // The value changed: the display is redrawn at the next turn of the event loop.
    void ValueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintDigit(QPainter& painter, int left, int top, int digit) const;

    const q5::Word& m_value;
    bool m_updatePending = false;
};
