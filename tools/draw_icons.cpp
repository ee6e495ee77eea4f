// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Draws the program's icon as PNG files, one per size, into a folder:
//   draw_icons FOLDER SIZE...   ->   FOLDER/16.png, FOLDER/24.png ... for sizes 16 24 ...
// From 32 pixels up the icon is the scalable one (data/payclause.svg): a page with lines of text
// and a red seal with ¥. Below that the page's lines would blur into grey, so the small sizes
// are drawn on their own: only the seal, filling the square, with a ¥ of whole-pixel strokes.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <cstdio>

namespace {

const QColor kRed(0xc0, 0x39, 0x2b);

// The ¥ inside a square box: arms from the top corners to the middle, a stem, and bars.
void drawYen(QPainter &p, const QRectF &box, qreal stroke, int bars = 2)
{
    QPen pen(Qt::white, stroke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    const qreal l = box.left(), t = box.top(), w = box.width(), h = box.height();
    const QPointF middle(l + w / 2, t + h * 0.5);
    QPainterPath arms;
    arms.moveTo(l + w * 0.1, t);
    arms.lineTo(middle);
    arms.lineTo(l + w * 0.9, t);
    p.drawPath(arms);
    p.drawLine(middle, QPointF(middle.x(), t + h));
    for (int b = 0; b < bars; ++b) {
        const qreal y = t + h * (bars == 1 ? 0.66 : 0.6 + 0.22 * b);
        p.drawLine(QPointF(l + w * 0.15, y), QPointF(l + w * 0.85, y));
    }
}

// The ¥ of the small sizes in pixel coordinates: the stem and the bars lie on whole pixels.
struct SmallYen
{
    qreal armLeft, armRight, armTop, middle, bottom, barLeft, barRight;
    QVector<qreal> bars;
};

QImage smallIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);

    const SmallYen y = size <= 16 ? SmallYen{3.5, 12.5, 2.5, 8, 14, 4, 12, {10}}
                                  : SmallYen{5, 19, 3.5, 12, 21, 6, 18, {14, 18}};
    const qreal center = size / 2.0;
    QPen pen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    QPainterPath arms;
    arms.moveTo(y.armLeft, y.armTop);
    arms.lineTo(center, y.middle);
    arms.lineTo(y.armRight, y.armTop);
    p.drawPath(arms);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(center - 1, y.middle - 1, 2, y.bottom - y.middle + 1));
    for (qreal bar : y.bars)
        p.drawRect(QRectF(y.barLeft, bar - 1, y.barRight - y.barLeft, 2));
    return image;
}

QImage largeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0); // the scalable icon's 64-unit canvas
    p.setPen(QPen(QColor(0x5a, 0x5a, 0x5a), 2));
    p.setBrush(QColor(0xfd, 0xfd, 0xf8));
    p.drawRoundedRect(QRectF(10, 4, 44, 56), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0x9a, 0x9a));
    p.drawRect(QRectF(16, 12, 32, 3));
    p.drawRect(QRectF(16, 19, 26, 3));
    p.drawRect(QRectF(16, 26, 30, 3));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(42, 46), 12, 12);
    drawYen(p, QRectF(36, 39, 12, 16), 2.4, 2);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: draw_icons FOLDER SIZE...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Below 32 pixels only the two sizes with a design of their own.
        if (!ok || (size < 32 && size != 16 && size != 24)) {
            std::fprintf(stderr, "draw_icons: %s: the sizes are 16, 24, and 32 pixels up\n", argv[i]);
            return 2;
        }
        const QImage icon = size < 32 ? smallIcon(size) : largeIcon(size);
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(size));
        if (!icon.save(file)) {
            std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
