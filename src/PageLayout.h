#pragma once

#include <QObject>

#include <QVector>

class QGridLayout;
class QMainWindow;
class QScrollArea;
class QWidget;

// Where the window's widgets stand when the window is a whole browser page, whose width is
// anything from a phone held upright to a wide monitor. The widgets, their texts and their
// focus order are the window's own; only their places in its grid change:
//
//   a wide page (as wide as the window's natural width, or wider): the window's own grid, with
//     the rule editor growing down to take the page's height (its label at its top, the three
//     buttons beside it at the top, the fields under it), and the result pane beside them all;
//   a narrow page (a phone): one column, the rule editor full width under its label, the
//     fields under it with their labels, the buttons side by side, then the result pane, which
//     takes the rest of the height.
//
// Ratio rows added to the grid are placed as they come, and past the page's height the grid
// scrolls inside the window. When the page changes size (turned round, or a phone's keyboard
// taking half of it), the widget with the keyboard focus is scrolled back into sight.
//
// It finds the pieces by their object names (MyApp names every widget after its member), so
// it needs nothing of the window but its grid.
class PageLayout : public QObject
{
public:
    enum class Shape { Wide, Narrow };

    // Arranges `window`'s grid (the one its central scroll area holds) for the window's width
    // from now on. The window owns it.
    explicit PageLayout(QMainWindow &window);

    Shape shape() const { return m_shape; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    void setRowStretches(int stretchedRow);
    void setColumnStretches(bool narrow);
    void keepFocusInSight();

    QScrollArea *m_area = nullptr;
    QWidget *m_holder = nullptr;
    QGridLayout *m_grid = nullptr;
    Shape m_shape = Shape::Wide;
    QVector<int> m_wideColumnStretches; // the window's own
    int m_naturalWidth = 0;
    bool m_arranging = false;
    bool m_changed = false; // by the arrangement under way
};
