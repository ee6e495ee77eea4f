// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QScrollArea>

// A frameless scroll area that asks for exactly the size of the widget it holds, so the window
// around it sizes itself by that widget's layout as it would around the widget alone, until the
// widget no longer fits on the screen; from there the window keeps the screen's size and the
// widget scrolls inside it.
//
// Without it a window whose layout keeps growing (a ratio row at a time) ends up many times
// taller than the screen: its lower part can be neither seen nor reached, and every row added
// makes the toolkit reallocate and redraw the whole oversized window.
class ScreenFitArea : public QScrollArea
{
public:
    explicit ScreenFitArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    QSize fitted(QSize wanted) const;
};
