// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The window as the paste checks use it: shown on the display, the rule and fields set, 计算
// pressed (Yes to a remainder question), the pane's text selected (all with Ctrl+A, or the
// characters [FROM, TO)) and copied with Ctrl+C, onto the display's real clipboard. Says
// "copied" on standard output and then keeps the clipboard (serves it to whoever pastes)
// until its standard input closes.
//   copy_clause RULE AMOUNT TAX ROWS [FROM TO]    ROWS: the percentages, comma-separated;
//                                                 RULE "-": the default rule
#include "MyApp.h"
#include "boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 4 && args.size() != 6) {
        std::fprintf(stderr, "usage: copy_clause RULE AMOUNT TAX ROWS [FROM TO]\n");
        return 2;
    }
    MyApp app;
    app.show();
    if (!QTest::qWaitForWindowExposed(&app))
        return 1;
    if (args[0] != QLatin1String("-"))
        app.findChild<QTextEdit *>(QStringLiteral("lineEdit_rule"))->setPlainText(args[0]);
    app.findChild<QLineEdit *>(QStringLiteral("lineEdit_contractMoney"))->setText(args[1]);
    app.findChild<QLineEdit *>(QStringLiteral("lineEdit_rate"))->setText(args[2]);
    const QStringList rows = args[3].split(QLatin1Char(','));
    while (app.paymentCount() < rows.size())
        app.addFKCS();
    for (int k = 0; k < rows.size(); ++k)
        app.ratioFields().at(k)->setText(rows.at(k));
    {
        BoxAnswerer answerer(QMessageBox::Yes);
        QTest::mouseClick(app.findChild<QPushButton *>(QStringLiteral("pushButton_count")),
                          Qt::LeftButton);
    }
    auto *pane = app.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    pane->setFocus();
    if (args.size() == 4) {
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    } else {
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(args[4].toInt());
        cursor.setPosition(args[5].toInt(), QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    std::fflush(stdout); // the trace first
    std::printf("copied\n");
    std::fflush(stdout);
    // Standard input read to its end beside the event loop (on every system, Wine's too).
    std::thread input([&application] {
        while (std::getchar() != EOF) {
        }
        QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = application.exec();
    input.join();
    return status;
}
