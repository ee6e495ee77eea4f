// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The toolkit's floor for the window's start-up: the same controls on the same kind of grid
// with the same texts (the rule editor with the default rule, the amount, tax-rate and first
// ratio fields with their labels, the three buttons, the result pane) and no logic of its own:
// no icon, validators, screen reader interfaces, core, scroll area or start-up checks.
// bench_start starts it beside payclause.

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("合同金额大小写转换   By quenfar"));
    auto *rule = new QTextEdit;
    rule->setPlainText(QStringLiteral(
        "付款比例：$rate%,小写金额：$lowMoney,大写金额：$upMoney,税率为：$tax_rate,不含税金额：$amount_notax,税额为：$amount_tax"));
    rule->setFixedHeight(70);
    const auto row = [](const QString &label, QWidget *field) {
        auto *layout = new QHBoxLayout;
        layout->addWidget(new QLabel(label));
        layout->addWidget(field);
        return layout;
    };
    const auto field = [](const QString &placeholder) {
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(placeholder);
        return edit;
    };
    auto *grid = new QGridLayout;
    grid->addLayout(row(QStringLiteral("规则："), rule), 0, 0, 2, 9);
    grid->addWidget(new QTextBrowser, 0, 13, 5, 9);
    grid->addLayout(row(QStringLiteral("合同金额："), field(QStringLiteral("元"))), 2, 0, 1, 9);
    grid->addWidget(new QPushButton(QStringLiteral("计算")), 0, 9, 1, 4);
    grid->addWidget(new QPushButton(QStringLiteral("增加付款次数")), 1, 9, 1, 4);
    grid->addWidget(new QPushButton(QStringLiteral("减少付款次数")), 2, 9, 1, 4);
    grid->addLayout(row(QStringLiteral(" 税  率 ："), field(QStringLiteral("%"))), 3, 0, 1, 9);
    grid->addLayout(row(QStringLiteral("第1次比例: "), field(QStringLiteral("%"))), 4, 0, 1, 9);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(14, 1);
    auto *central = new QWidget;
    central->setLayout(grid);
    window.setCentralWidget(central);
    window.show();
    return app.exec();
}
