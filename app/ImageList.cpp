/*
 * Supplies a picture for each Image value. ImageIcon paints five of them itself, each on a fresh
 * transparent canvas, and looks the others up by name in the desktop's icon theme. When the theme
 * has no such picture, a numbered tile takes its place, so a command never goes without an icon.
 * The theme is set by UseInstalledTheme, which has to run before the first lookup.
 */
#include "app/ImageList.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Adwaita ships most action icons only in their symbolic form, hence the suffix.
const char* ThemeName(Image image)
{
    switch (image) {
    case Image::New: return "document-new-symbolic";
    case Image::Save: return "document-save-symbolic";
    case Image::Open: return "document-open-symbolic";
    case Image::Copy: return "edit-copy-symbolic";
    case Image::Paste: return "edit-paste-symbolic";
    case Image::Cut: return "edit-cut-symbolic";
    case Image::Find: return "edit-find-symbolic";
    case Image::Undo: return "edit-undo-symbolic";
    case Image::Redo: return "edit-redo-symbolic";
    case Image::Manual: return "accessories-dictionary-symbolic";
    case Image::Info: return "dialog-information-symbolic";
    case Image::Print: return "document-print-symbolic";
    case Image::Exit: return "application-exit-symbolic";
    case Image::SaveAs: return "document-save-as-symbolic";
    // The images that ImageIcon paints have no theme name; it returns them before asking here.
    default: return nullptr;
    }
}

QPixmap Canvas()
{
    QPixmap pixmap(ImageSize, ImageSize);
    // A new pixmap has undefined content, so it must be filled before painting.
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
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 7), QPointF(11.5, 5.5));
    painter.setPen(QPen(QColor(230, 170, 0), 1.2));
    // The four rays start from this centre: (0, -3) ends at (12.5, 0.5), just inside the upper
    // edge.
    const QPointF star(12.5, 3.5);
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
    // The half pixels are on purpose: a pen one wide centred on 1.5 covers exactly the pixel from
    // 1 to 2, where a whole number would smear the edge over two pixels.
    painter.drawRect(QRectF(1.5, 1.5, 11, 8));
    painter.drawRect(QRectF(4.5, 11.5, 5, 1));
    painter.drawLine(QPointF(2, 14.5), QPointF(12, 14.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 160, 0));
    // Painted last, so it lies over the computer. Shaft and head are symmetric about y = 9, the
    // height of the tip.
    QPainterPath arrow;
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
    // Moving the origin to the centre comes first, so the turn is about the middle of the icon.
    // Turned first, the shift would follow the tilted axes and push the drawing aside. The two
    // rectangles meet at x = 1 and span -7 to 7.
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
    // Clear mode erases what it covers; painting with a transparent brush in the normal mode would
    // change nothing. The cut goes from the top down into the circle and forms the jaw.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawRect(QRectF(11, 0, 3, 5.5));
    return pixmap;
}

// A stand-in for a theme icon that this desktop lacks: the image's number on a grey tile.
QPixmap StandIn(Image image)
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 1, 14, 14), QColor(200, 200, 200));
    // The number is the position in the enum, so Copy shows 4; reordering the enum changes the
    // tiles.
    painter.drawText(QRect(0, 0, ImageSize, ImageSize), Qt::AlignCenter, QString::number(int(image)));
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
    const QIcon icon = QIcon::fromTheme(QLatin1String(ThemeName(image)));
    return icon.isNull() ? QIcon(StandIn(image)) : icon;
}

QPixmap ErrorMarkerPixmap()
{
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 0, 0), 1));
    painter.setBrush(QColor(220, 0, 0));
    // The outline is one wide, so a circle from 0.5 to 15.5 reaches exactly 0 and 16 and is not
    // clipped.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Bar and dot share the left edge 6.75 and the width 2.5, which puts both on the centre line x
    // = 8.
    painter.drawRoundedRect(QRectF(6.75, 3, 2.5, 7), 1, 1);
    painter.drawEllipse(QRectF(6.75, 11, 2.5, 2.5));
    return pixmap;
}
