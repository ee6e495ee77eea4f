// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Cost of many ratio rows in the shown window, as a user meets it: each 增加付款次数 until the
// window has laid itself out and drawn again, and a press of 计算 with 400 rows (the first
// press of the process, then another), until the result pane has been drawn, and until the
// pane has laid out all of its text. Needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/bench_rows

#include "MyApp.h"
#include "shown.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double milliseconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MyApp window;
    if (!shownAndSettled(window))
        return 1;

    const int rows = 400;
    std::vector<double> add(rows + 1, 0.0); // add[k]: making row k
    for (int k = 2; k <= rows; ++k) {
        QElapsedTimer t;
        t.start();
        window.addFKCS();
        settle();
        add[k] = milliseconds(t);
    }
    auto sum = [&](int from, int to) {
        double s = 0;
        for (int k = from; k <= to; ++k)
            s += add[k];
        return s;
    };
    std::fprintf(stderr, "adding rows 2-11:    %8.2f ms in all, %6.3f ms a row\n", sum(2, 11),
                 sum(2, 11) / 10);
    std::fprintf(stderr, "adding rows 391-400: %8.2f ms in all, %6.3f ms a row (%.1f times)\n",
                 sum(391, 400), sum(391, 400) / 10, sum(391, 400) / sum(2, 11));
    std::fprintf(stderr, "window with %d rows: %d x %d\n", rows, window.width(), window.height());

    window.findChild<QLineEdit *>(QStringLiteral("lineEdit_contractMoney"))->setText("1000");
    window.findChild<QLineEdit *>(QStringLiteral("lineEdit_rate"))->setText("13");
    for (QLineEdit *field : window.ratioFields())
        field->setText("0.25");
    settle();
    auto *press = window.findChild<QPushButton *>(QStringLiteral("pushButton_count"));
    QTextDocument *pane =
        window.findChild<QTextBrowser *>(QStringLiteral("textBrowser"))->document();
    for (const char *which : {"first", "second"}) {
        QElapsedTimer t;
        t.start();
        press->click();
        settle();
        const double drawn = milliseconds(t);
        // The pane lays out the text below what it shows in the background; asking for the
        // document's whole size finishes that at once.
        pane->documentLayout()->documentSize();
        std::fprintf(stderr,
                     "pressing 计算 with %d rows, %s time: %6.2f ms until drawn, %6.2f ms until "
                     "all of the pane's text is laid out\n",
                     rows, which, drawn, milliseconds(t));
    }
    return 0;
}
