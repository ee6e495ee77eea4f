// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ProgramIcon.h"

#include "SizedIconEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

// The icons are compiled into this static library; its resources need registering by hand, as
// nothing else refers to them.
static void initIconResources()
{
    // The macro declares a function that has to be found at global scope, so this wrapper stays
    // outside the unnamed namespace.
    Q_INIT_RESOURCE(icons);
}

namespace {

// Answers a request in two steps: drawnSizeFor() picks a picture, then pixmap() shrinks it to what
// actualSize() allows. Pictures once read stay in pictures_.
class ProgramIconEngine : public SizedIconEngine
{
public:
    explicit ProgramIconEngine(QList<int> sizes) : sizes_(std::move(sizes))
    {
        // drawnSizeFor() relies on ascending order: its first match is the smallest that fits, and
        // its last entry the largest.
        std::sort(sizes_.begin(), sizes_.end());
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Square, and never larger than the picture chosen. With sizes 16, 32 and 48, a 40x24
        // request picks 32 and gives 24x24; a 100x100 request gives 48x48.
        const int side = std::min(drawnSizeFor(size), std::min(size.width(), size.height()));
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const QSize shown = actualSize(size, mode, QIcon::Off);
        // Without any sizes drawnSizeFor() gives 0, so the result is a null pixmap and no file is
        // looked for.
        if (shown.isEmpty() || sizes_.isEmpty())
            return QPixmap();
        QPixmap drawn = picture(drawnSizeFor(size));
        if (drawn.size() != shown)
            drawn = drawn.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && QApplication::style()) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        return drawn;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units: at a ratio of 2, a 16x16 one asks for 32x32 pixels,
        // which are drawn back into the 16x16.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, drawn);
    }

    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("payclause-program-icon"); }

protected:
    QList<QSize> drawnSizes() const override
    {
        QList<QSize> list;
        for (int size : sizes_)
            list.append(QSize(size, size));
        return list;
    }

private:
    // Copied only by clone().
    ProgramIconEngine(const ProgramIconEngine &) = default;
    ProgramIconEngine &operator=(const ProgramIconEngine &) = delete;

    // The drawn size that serves a request: the smallest at least as large, else the largest.
    int drawnSizeFor(QSize size) const
    {
        const int side = std::min(size.width(), size.height());
        for (int drawn : sizes_) {
            if (drawn >= side)
                return drawn;
        }
        return sizes_.isEmpty() ? 0 : sizes_.last();
    }

    QPixmap picture(int size)
    {
        auto it = pictures_.find(size);
        // A picture that fails to load is kept too, as a null pixmap, and is not tried again.
        if (it == pictures_.end())
            it = pictures_.insert(size, QPixmap(QStringLiteral(":/icons/%1.png").arg(size)));
        return *it;
    }

    QList<int> sizes_;
    QHash<int, QPixmap> pictures_;
};

} // namespace

QIcon programIcon()
{
    // Must come before the folder is listed, or the list could be empty.
    initIconResources();
    QList<int> sizes;
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
    for (const QString &file : files)
        sizes.append(QFileInfo(file).baseName().toInt());
    // The icon takes ownership of the engine.
    return QIcon(new ProgramIconEngine(sizes));
}
