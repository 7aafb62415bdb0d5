// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImageList.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The pictures built into the program (app/icons, Adwaita's symbolic icons), so the tool
// bar looks the same on a desktop without that icon theme.
const char* BuiltInName(Image image)
{
    switch (image) {
    case Image::New: return "document-new";
    case Image::Save: return "document-save";
    case Image::Open: return "document-open";
    case Image::Copy: return "edit-copy";
    case Image::Paste: return "edit-paste";
    case Image::Cut: return "edit-cut";
    case Image::Find: return "edit-find";
    case Image::Undo: return "edit-undo";
    case Image::Redo: return "edit-redo";
    case Image::Manual: return "accessories-dictionary";
    case Image::Info: return "dialog-information";
    case Image::Print: return "document-print";
    case Image::Exit: return "application-exit";
    case Image::SaveAs: return "document-save-as";
    // The five images ImageIcon draws itself end up here, but it returns them before it asks for a
    // name. An image added to the enum needs a case here or there; with neither, its name is empty
    // and no picture is found.
    default: return nullptr;
    }
}

QPixmap Canvas()
{
    QPixmap pixmap(ImageSize, ImageSize);
    // A new pixmap has undefined contents until it is filled. The transparent fill also gives it
    // the alpha channel that the drawings need around their shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap MagicWand()
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3, 14), QPointF(10, 7));
    // The white tip starts where the dark stick ends, at (10, 7), and is drawn second so that its
    // round cap covers the stick's.
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 7), QPointF(11.5, 5.5));
    painter.setPen(QPen(QColor(230, 170, 0), 1.2));
    const QPointF star(12.5, 3.5);
    // Each ray is 3 long from the centre (12.5, 3.5), so the upper one ends at y 0.5 and the right
    // one at x 15.5, still inside the 16 pixels.
    for (const QPointF ray : {QPointF(0, -3), QPointF(3, 0), QPointF(0, 3), QPointF(-3, 0)})
        painter.drawLine(star, star + ray);
    return pixmap;
}

QPixmap ComputerWithArrow()
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(200, 215, 235));
    // The half coordinates keep the edges sharp despite antialiasing: a pen 1 wide centred on 1.5
    // covers just the pixel from 1 to 2.
    painter.drawRect(QRectF(1.5, 1.5, 11, 8));
    painter.drawRect(QRectF(4.5, 11.5, 5, 1));
    painter.drawLine(QPointF(2, 14.5), QPointF(12, 14.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 160, 0));
    QPainterPath arrow;
    // The shaft runs from y 7 to 11, the head from y 4 to 14 with its tip on the right edge at x
    // 16. Drawn last, the arrow lies over the screen.
    arrow.moveTo(7, 7);
    arrow.lineTo(11, 7);
    arrow.lineTo(11, 4);
    arrow.lineTo(16, 9);
    arrow.lineTo(11, 14);
    arrow.lineTo(11, 11);
    arrow.lineTo(7, 11);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return pixmap;
}

QPixmap Eraser()
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre before turning makes the eraser turn about the middle of the
    // picture. Both parts are then given around (0, 0) and meet at x 1; the negative angle lifts
    // the right end.
    painter.translate(8, 8);
    painter.rotate(-35);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(235, 120, 140));
    painter.drawRect(QRectF(-7, -3.5, 8, 7));
    painter.setBrush(QColor(120, 150, 220));
    painter.drawRect(QRectF(1, -3.5, 6, 7));
    return pixmap;
}

QPixmap Wrench()
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 100), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 12.5), QPointF(10, 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 100));
    painter.drawEllipse(QPointF(11, 5), 4, 4);
    painter.setBrush(Qt::transparent);
    // Clear mode wipes the pixels it covers, whatever the brush. In the normal mode a transparent
    // brush would leave the disc as it is, and the wrench would have no gap between its jaws.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawRect(QRectF(11, 0, 3, 5.5));
    return pixmap;
}

}  // namespace

void UseInstalledTheme()
{
    // Without a desktop session Qt knows no theme; the workbench installs Adwaita.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon ImageIcon(Image image)
{
    switch (image) {
    case Image::Error: return QIcon(ErrorMarkerPixmap());
    case Image::Assemble: return QIcon(MagicWand());
    case Image::Emulator: return QIcon(ComputerWithArrow());
    case Image::Delete: return QIcon(Eraser());
    case Image::Options: return QIcon(Wrench());
    default: break;
    }
    // Both sizes, so a screen scaled to twice the pixels gets a sharp picture.
    QIcon icon;
    // Image::Save, for instance, becomes ":/icons/document-save-16.png" and
    // ":/icons/document-save-32.png".
    const QString name = QLatin1String(BuiltInName(image));
    for (const char* size : {"16", "32"})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name, QLatin1String(size)));
    return icon;
}

QPixmap ErrorMarkerPixmap()
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 0, 0), 1));
    painter.setBrush(QColor(220, 0, 0));
    // With half of the 1 wide pen outside the ellipse, the sign reaches from 0 to 16 and fills the
    // picture without being cut off.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Bar and dot are 2.5 wide from x 6.75, which centres both on x 8.
    painter.drawRoundedRect(QRectF(6.75, 3, 2.5, 7), 1, 1);
    painter.drawEllipse(QRectF(6.75, 11, 2.5, 2.5));
    return pixmap;
}
