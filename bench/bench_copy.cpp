// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The copy of the largest result the command allows (a million characters), as a user copies
// it: Ctrl+A and Ctrl+C in the shown window's result pane, until the clipboard holds it; for a
// plain rule (text only) and for a markup rule (text and HTML). Median of 5 copies each, after
// the first. Needs a display:
//   xvfb-run -a build-bench/bench/bench_copy

#include "MyApp.h"
#include "boxes.h"
#include "shown.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 100 installments of a rule just under 10,000 characters: a pane of about a million.
void compute(MyApp &window, const QString &rule)
{
    window.findChild<QTextEdit *>(QStringLiteral("lineEdit_rule"))->setPlainText(rule);
    window.findChild<QLineEdit *>(QStringLiteral("lineEdit_contractMoney"))->setText("1000");
    while (window.paymentCount() < 100)
        window.addFKCS();
    for (QLineEdit *field : window.ratioFields())
        field->setText("1");
    BoxAnswerer answerer(QMessageBox::Ok);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("pushButton_count")),
                      Qt::LeftButton);
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MyApp window;
    if (!shownAndSettled(window))
        return 1;
    auto *pane = window.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    const QString filler(9960, QChar(0x6b3e)); // 款
    const struct
    {
        const char *name;
        QString rule;
    } kinds[] = {
        {"plain rule", QStringLiteral("第$rate期") + filler + QStringLiteral("$lowMoney元")},
        {"markup rule",
         QStringLiteral("<p><b>第$rate期</b>") + filler + QStringLiteral("$lowMoney元</p>")},
    };
    for (const auto &kind : kinds) {
        compute(window, kind.rule);
        const int shown = pane->document()->characterCount();
        std::vector<double> times;
        for (int i = 0; i < 6; ++i) {
            QApplication::clipboard()->clear();
            settle();
            pane->setFocus();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
            const QMimeData *data = QApplication::clipboard()->mimeData();
            const qsizetype size = data->text().size() + data->html().size();
            if (i > 0)
                times.push_back(t.nsecsElapsed() / 1e6);
            if (size == 0)
                return 1;
        }
        std::sort(times.begin(), times.end());
        std::fprintf(
            stderr, "%s, %d characters shown: Ctrl+A, Ctrl+C %.1f ms (median of 5; %.1f to %.1f)\n",
            kind.name, shown, times[2], times.front(), times.back());
    }
    return 0;
}
