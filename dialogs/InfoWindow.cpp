// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/InfoWindow.h"

#include "dialogs/ProgramLicence.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Builds the info window from fixed texts and from pictures that are painted in code, not loaded
// from files. ChipPicture and DigitPicture each return a finished pixmap, Label makes a text label
// as large as its text, and the constructor places everything at fixed coordinates in a window of
// fixed size. No layout moves the parts, so a longer text or a larger picture needs its
// neighbours' geometry adjusted by hand.
const QString Credits = QStringLiteral(
    "Für alle, die im Praktikum Rechnerarchitektur zum ersten Mal einem Prozessor beim "
    "Denken zusehen.\n\n"
    "Der Q5 ist ein kleiner 16-Bit-Lehrprozessor: sechzehn Register, ein Übertragsbit, "
    "ROM, RAM, ein Terminal, eine Siebensegmentanzeige und Interrupts. Hier wird er "
    "geschrieben, assembliert und Befehl für Befehl ausgeführt.\n\n"
    "Dank an die Betreuerinnen und Betreuer des Praktikums, an alle Studierenden, die "
    "Fehler gemeldet haben, und an die Entwicklerinnen und Entwickler von Qt und "
    "QScintilla, auf denen dieses Programm aufbaut.");

// A chip with sixteen pins and the processor's name.
QPixmap ChipPicture()
{
    QPixmap pixmap(253, 114);
    // A new pixmap's content is undefined until it is filled. White is also the window's
    // background, so the picture's edge does not show.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 3));
    for (int pin = 0; pin < 8; ++pin) {
        // The pins stand 20 pixels apart from x = 56 to x = 196, which centres them on the body
        // from 40 to 213.
        const int x = 56 + pin * 20;
        // Each pin reaches 2 pixels into the body, which spans y = 22 to 92 and is painted later,
        // so no gap shows between them.
        painter.drawLine(x, 8, x, 24);
        painter.drawLine(x, 90, x, 106);
    }
    // Without this the grey pen of the pins would outline the body and the dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 44, 52));
    painter.drawRoundedRect(QRectF(40, 22, 173, 70), 6, 6);
    painter.setBrush(QColor(90, 94, 102));
    painter.drawEllipse(QPointF(54, 36), 5, 5);
    // Text is drawn with the pen, so it needs one again after NoPen.
    painter.setPen(QColor(250, 250, 250));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(40, 22, 173, 70), Qt::AlignCenter, QStringLiteral("Q5"));
    return pixmap;
}

// A seven-segment digit 5 in red, as on the emulator's display.
QPixmap DigitPicture()
{
    QPixmap pixmap(100, 100);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(20, 20, 20));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(10, 2, 80, 96), 8, 8);
    painter.setBrush(QColor(230, 30, 30));
    // Left, top, width and height of each lit segment. Upper right and lower left are absent,
    // which makes the figure a 5.
    const QRectF segments[] = {
        {32, 12, 36, 8},  // top
        {24, 20, 8, 30},  // upper left
        {32, 46, 36, 8},  // middle
        {68, 54, 8, 30},  // lower right
        {32, 80, 36, 8},  // bottom
    };
    for (const QRectF& segment : segments) painter.drawRoundedRect(segment, 3, 3);
    return pixmap;
}

QLabel* Label(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->adjustSize();
    label->move(left, top);
    return label;
}

}  // namespace

InfoWindow::InfoWindow(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Info"));
    setGeometry(341, 361, 821, 291);
    setFixedSize(821, 291);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* chip = new QLabel(this);
    chip->setPixmap(ChipPicture());
    chip->setGeometry(0, 0, 253, 114);
    auto* digit = new QLabel(this);
    digit->setPixmap(DigitPicture());
    digit->setGeometry(72, 144, 100, 100);

    QLabel* title = Label(this, QStringLiteral("Q5 Assembler"), 423, 16);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(30);
    title->setFont(titleFont);
    // Label fitted the size to the default font; the larger bold one would be cut off without
    // fitting it again.
    title->adjustSize();
    Label(this, QStringLiteral("Version 2.0"), 460, 56);

    auto* credits = new QPlainTextEdit(Credits, this);
    credits->setObjectName(QStringLiteral("Memo1"));
    credits->setReadOnly(true);
    credits->setFrameShape(QFrame::NoFrame);
    credits->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    credits->setGeometry(305, 88, 367, 150);

    auto* licence = new QLabel(QString::fromUtf8(LicenceNoticeGerman), this);
    licence->setObjectName(QStringLiteral("LicenceLabel"));
    licence->setWordWrap(true);
    licence->setGeometry(305, 240, 400, 44);

    Button1 = new QPushButton(QStringLiteral("&Schließen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(720, 248, 77, 25);
    connect(Button1, &QPushButton::clicked, this, &InfoWindow::Button1Click);
}

void InfoWindow::Button1Click() { close(); }
