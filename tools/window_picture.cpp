// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Renders the window after a typical run (amount 1000, tax rate 13, rows 30 and 50, then Yes to
// the remainder question) to a PNG file, for the README. Usage: window_picture OUTPUT.png
// Run it on the offscreen platform (the "picture" build target does) or on any display.

#include "MyApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_picture OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    MyApp window;
    window.resize(1180, 260); // wide enough for the three filled-in lines
    window.show();
    window.findChild<QLineEdit *>(QStringLiteral("lineEdit_contractMoney"))->setText(QStringLiteral("1000"));
    window.findChild<QLineEdit *>(QStringLiteral("lineEdit_rate"))->setText(QStringLiteral("13"));
    window.ratioFields().at(0)->setText(QStringLiteral("30"));
    window.addFKCS();
    window.ratioFields().at(1)->setText(QStringLiteral("50"));

    // Answer Yes to the remainder question as soon as it is shown.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &window, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    answer.start(10);

    int result = 1;
    QTimer::singleShot(100, &window, [&] {
        window.findChild<QPushButton *>(QStringLiteral("pushButton_count"))->click();
        QTimer::singleShot(300, &window, [&] {
            result = window.grab().save(output) ? 0 : 1;
            if (result != 0)
                std::fprintf(stderr, "window_picture: cannot write %s\n", argv[1]);
            app.quit();
        });
    });
    app.exec();
    return result;
}
