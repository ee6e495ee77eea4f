// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ScreenFitArea.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>

ScreenFitArea::ScreenFitArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The area itself is no stop of the keyboard focus; Tab still scrolls the field it reaches
    // into view.
    setFocusPolicy(Qt::NoFocus);
}

QSize ScreenFitArea::fitted(QSize wanted) const
{
    const QScreen *screen = this->screen();
    if (!screen)
        return wanted;
    // The room on the screen for this area: the screen's work area, less the window manager's
    // frame and whatever the window holds beside this area.
    const QWidget *top = window();
    QSize room = screen->availableGeometry().size() - (top->frameGeometry().size() - top->size());
    if (top != this && top->isVisible())
        room -= top->size() - size();
    QSize fit = wanted;
    if (fit.height() > room.height()) {
        fit.setHeight(room.height());
        fit.rwidth() += verticalScrollBar()->sizeHint().width();
    }
    if (fit.width() > room.width()) {
        fit.setWidth(room.width());
        fit.setHeight(qMin(fit.height() + horizontalScrollBar()->sizeHint().height(),
                           qMax(room.height(), wanted.height())));
    }
    return fit.expandedTo(QSize(1, 1));
}

QSize ScreenFitArea::sizeHint() const
{
    return widget() ? fitted(widget()->sizeHint()) : QScrollArea::sizeHint();
}

QSize ScreenFitArea::minimumSizeHint() const
{
    return widget() ? fitted(widget()->minimumSizeHint()) : QScrollArea::minimumSizeHint();
}

// The held widget's layout has changed. The window's layout asks this area's size again at
// once, before the area looks whether it needs a scroll bar: so the window has grown to take the
// widget first, and no scroll bar flashes up while the widget still fits on the screen.
bool ScreenFitArea::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        if (QLayout *outer = window()->layout())
            outer->activate();
    }
    return QScrollArea::event(event);
}
