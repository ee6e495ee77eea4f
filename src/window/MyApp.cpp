// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "MyApp.h"

#include "Accessibility.h"
#include "CoreBridge.h"
#include "InertDocument.h"
#include "ProgramIcon.h"
#include "ResultPane.h"
#include "ScreenFitArea.h"
#include "calculate.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

const int kGridColumns = 9;
const int kResultColumn = 13;

QString defaultRule()
{
    return QStringLiteral(
        "付款比例：$rate%,小写金额：$lowMoney,大写金额：$upMoney,税率为：$tax_rate,不含税金额：$amount_notax,税额为：$amount_tax");
}

QMessageBox::Icon iconOf(Box::Kind kind)
{
    switch (kind) {
    case Box::Kind::Warning:
        return QMessageBox::Warning;
    case Box::Kind::Question:
        return QMessageBox::Question;
    case Box::Kind::Critical:
        break;
    }
    return QMessageBox::Critical;
}

} // namespace

MyApp::MyApp(QWidget *parent) : QMainWindow(parent)
{
    installAccessibility(); // before any widget's accessible interface is asked for
    label = new QLabel(QStringLiteral("规则："), this);
    setWindowTitle(QStringLiteral("合同金额大小写转换   By quenfar"));
    setWindowIcon(programIcon());

    lineEdit_rule = new QTextEdit(this);
    lineEdit_rule->setDocument(new InertDocument(lineEdit_rule));
    lineEdit_rule->setPlainText(defaultRule());
    lineEdit_rule->setFixedHeight(70);
    hbox1 = new QHBoxLayout;
    hbox1->addWidget(label);
    hbox1->addWidget(lineEdit_rule);

    label_3 = new QLabel(QStringLiteral("合同金额："), this);
    lineEdit_contractMoney = new QLineEdit(this);
    lineEdit_contractMoney->setPlaceholderText(QStringLiteral("元"));
    moneyValidator = new QDoubleValidator(this);
    moneyValidator->setDecimals(2);
    lineEdit_contractMoney->setValidator(moneyValidator);
    hbox2 = new QHBoxLayout;
    hbox2->addWidget(label_3);
    hbox2->addWidget(lineEdit_contractMoney);

    validator2 = newPatternValidator(QStringLiteral("100|([0-9]{0,2}[\\.][0-9]{1,2})"), this);
    label_rate = new QLabel(QStringLiteral(" 税  率 ："), this);
    lineEdit_rate = new QLineEdit(this);
    lineEdit_rate->setPlaceholderText(QStringLiteral("%"));
    lineEdit_rate->setValidator(validator2);
    hbox_rate = new QHBoxLayout;
    hbox_rate->addWidget(label_rate);
    hbox_rate->addWidget(lineEdit_rate);

    label_4 = new QLabel(QStringLiteral("第1次比例: "), this);
    lineEdit_1 = new QLineEdit(this);
    lineEdit_1->setPlaceholderText(QStringLiteral("%"));
    lineEdit_1->setValidator(validator2);
    hbox3 = new QHBoxLayout;
    hbox3->addWidget(label_4);
    hbox3->addWidget(lineEdit_1);
    lineedits.append(lineEdit_1);
    hLayouts.append(hbox3);

    pushButton = new QPushButton(QStringLiteral("增加付款次数"), this);
    pushButton_jianshao = new QPushButton(QStringLiteral("减少付款次数"), this);
    pushButton_count = new QPushButton(QStringLiteral("计算"), this);
    textBrowser = new ResultPane(this);
    // The pane shows markup from the rule: a link in it is not followed, and nothing that the
    // markup names is loaded.
    textBrowser->setDocument(new InertDocument(textBrowser));
    textBrowser->setOpenLinks(false);
    // A caret the arrow keys move, so that the clause can be read and selected line by line
    // from the keyboard (and a screen reader follows it).
    textBrowser->setTextInteractionFlags(textBrowser->textInteractionFlags() |
                                         Qt::TextSelectableByKeyboard);

    // Screen readers name each field after its label; the rule editor and the result pane get
    // a name and a short description of their own.
    label->setBuddy(lineEdit_rule);
    label_3->setBuddy(lineEdit_contractMoney);
    label_rate->setBuddy(lineEdit_rate);
    label_4->setBuddy(lineEdit_1);
    lineEdit_rule->setAccessibleName(QStringLiteral("规则"));
    lineEdit_rule->setAccessibleDescription(
        QStringLiteral("条款模板，每期付款填写一次；占位符 $rate、$lowMoney、$upMoney、$tax_rate、"
                       "$amount_notax、$amount_tax 换成该期的数值"));
    textBrowser->setAccessibleName(QStringLiteral("计算结果"));
    textBrowser->setAccessibleDescription(QStringLiteral("按每期付款填写好的条款，可复制到合同中"));

    // Object names mirror the members, so the widget tree can be inspected by name.
    label->setObjectName(QStringLiteral("label"));
    lineEdit_rule->setObjectName(QStringLiteral("lineEdit_rule"));
    label_3->setObjectName(QStringLiteral("label_3"));
    lineEdit_contractMoney->setObjectName(QStringLiteral("lineEdit_contractMoney"));
    label_rate->setObjectName(QStringLiteral("label_rate"));
    lineEdit_rate->setObjectName(QStringLiteral("lineEdit_rate"));
    label_4->setObjectName(QStringLiteral("label_4"));
    lineEdit_1->setObjectName(QStringLiteral("lineEdit_1"));
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton_jianshao->setObjectName(QStringLiteral("pushButton_jianshao"));
    pushButton_count->setObjectName(QStringLiteral("pushButton_count"));
    textBrowser->setObjectName(QStringLiteral("textBrowser"));

    // The order of filling the grid is the keyboard focus order.
    gridlayout = new QGridLayout;
    gridlayout->addLayout(hbox1, 0, 0, 2, kGridColumns);
    gridlayout->addWidget(textBrowser, 0, kResultColumn, 4 + pkcs, kGridColumns);
    gridlayout->addLayout(hbox2, 2, 0, 1, kGridColumns);
    gridlayout->addWidget(pushButton_count, 0, 9, 1, 4);
    gridlayout->addWidget(pushButton, 1, 9, 1, 4);
    gridlayout->addWidget(pushButton_jianshao, 2, 9, 1, 4);
    gridlayout->addLayout(hbox_rate, 3, 0, 1, kGridColumns);
    gridlayout->addLayout(hbox3, 4, 0, 1, kGridColumns);

    gridlayout->setRowStretch(5, 1);
    gridlayout->setColumnStretch(2, 1);
    gridlayout->setColumnStretch(14, 1);

    // The plain widget that holds the grid sits in an area that is as big as the grid until the
    // grid outgrows the screen, and scrolls it from there.
    auto *central = new QWidget;
    central->setLayout(gridlayout);
    auto *area = new ScreenFitArea;
    area->setObjectName(QStringLiteral("rowsArea"));
    area->setWidget(central);
    setCentralWidget(area);

    connect(pushButton, &QPushButton::clicked, this, [this] {
        addFKCS();
        announce(this, fromCore(rowAddedNotice(pkcs)));
    });
    connect(pushButton_jianshao, &QPushButton::clicked, this, &MyApp::removeFKCS);
    connect(pushButton_count, &QPushButton::clicked, this, &MyApp::showResult);
}

void MyApp::placeResultPane()
{
    gridlayout->removeWidget(textBrowser);
    gridlayout->addWidget(textBrowser, 0, kResultColumn, 4 + pkcs, kGridColumns);
}

void MyApp::addFKCS()
{
    const int n = pkcs;
    auto *rowLabel = new QLabel(QStringLiteral("第%1次比例:").arg(n + 1), this);
    rowLabel->setObjectName(QStringLiteral("label_row%1").arg(n + 1));
    auto *field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("lineEdit_%1").arg(n + 1));
    field->setPlaceholderText(QStringLiteral("%"));
    field->setValidator(validator2);
    rowLabel->setBuddy(field);
    auto *row = new QHBoxLayout;
    row->addWidget(rowLabel);
    row->addWidget(field);
    gridlayout->addLayout(row, 4 + n, 0, 1, kGridColumns);

    lineedits.append(field);
    hLayouts.append(row);
    pkcs = n + 1;
    placeResultPane();
    gridlayout->setRowStretch(5 + n, 1);
}

void MyApp::removeFKCS()
{
    if (pkcs == 1) {
        showBox(lastRowWarning(), QMessageBox::Ok);
        return;
    }
    lineedits.removeLast();
    QHBoxLayout *row = hLayouts.takeLast();
    pkcs -= 1;

    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    gridlayout->removeItem(row);
    delete row;
    placeResultPane();
    announce(this, fromCore(rowRemovedNotice(pkcs + 1)));
}

QMessageBox::StandardButton MyApp::showBox(const Box &box, QMessageBox::StandardButtons buttons)
{
    const QString title = fromCore(box.title);
    const QString text = fromCore(box.text);
    switch (iconOf(box.kind)) {
    case QMessageBox::Warning:
        return QMessageBox::warning(this, title, text, buttons);
    case QMessageBox::Question:
        return QMessageBox::question(this, title, text, buttons);
    default:
        return QMessageBox::critical(this, title, text, buttons);
    }
}

Fields MyApp::fields() const
{
    Fields f;
    f.rule = toCore(lineEdit_rule->toPlainText());
    f.contract = toCore(lineEdit_contractMoney->text());
    f.tax_rate = toCore(lineEdit_rate->text());
    for (const QLineEdit *field : lineedits)
        f.ratios.push_back(toCore(field->text()));
    return f;
}

void MyApp::showResult()
{
    // The amount is read in the characters its field's validator admits.
    const Fields input = fields();
    const NumberLocale locale = numberLocale(moneyValidator->locale());
    const Outcome outcome = calculate(input, locale);
    switch (outcome.step) {
    case Outcome::Step::Refused:
        showBox(outcome.box, QMessageBox::Ok);
        return;
    case Outcome::Step::Asked:
        // Any answer but Yes (No, or the box closed) changes nothing.
        if (showBox(outcome.box, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            showOutcome(calculate(input, locale, true));
        return;
    case Outcome::Step::Done:
        showOutcome(outcome);
        return;
    }
}

void MyApp::showOutcome(const Outcome &outcome)
{
    if (outcome.appendedRowText) {
        addFKCS();
        lineedits.last()->setText(fromCore(*outcome.appendedRowText));
    }
    // Replacing a long text makes the pane's scroll bar go and come back, and each time it does
    // Qt lays the whole text out again over the pane's full height (with many rows far more
    // than the screen shows). Held on while the text is replaced, the bar changes nothing: Qt
    // lays out what is shown at once and the rest in the background, and the bar then follows
    // the new text as before.
    const Qt::ScrollBarPolicy barPolicy = textBrowser->verticalScrollBarPolicy();
    textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The format left automatic: the toolkit decides whether the text is markup.
    textBrowser->setText(fromCore(outcome.pane));
    textBrowser->setMarkup(outcome.markup);
    textBrowser->setVerticalScrollBarPolicy(barPolicy);
    announce(this, fromCore(resultNotice(pkcs)));
}
