// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// How the pieces meet: src/core is the program, standard C++ with no toolkit; src/window (this
// folder) and src/page are its two callers, and neither reaches the other.
//
//   main.cpp ── creates QApplication and the one MyApp, shows it, runs the event loop;
//               startup.h scales for high-density screens and turns the toolkit's failure to
//               open any window into one line and exit status 1
//   MyApp (this file) ── the window: rule editor, amount, tax rate, ratio rows, result pane,
//     all on one grid in a plain widget, held by a ScreenFitArea (ScreenFitArea.h) that lets
//     the window grow with the grid until the screen is full and scrolls the grid from there
//     增加付款次数 → addFKCS()      减少付款次数 → removeFKCS() (its warning from the core)
//     计算 → showResult(): hands the fields' texts to the core's command and shows what it
//            says: a modal box (waited for), or the result
//   CoreBridge.h ── the window's texts (QString) as the core's (UTF-8), and the amount
//     validator's locale as the core's NumberLocale
//   src/core/ ── standard C++ and the decimal library, no toolkit; the same code runs in the
//     browser's page (src/page: page_api.cpp compiled to WebAssembly, under index.html;
//     markup.js reads a markup result as the toolkit does, for the page's pane and its copy):
//     calculate.h  calculate(): the checks in their order (a refusal's box), the remainder
//                  question (asked, then run again on Yes), and the result: the appended
//                  row's percentage, the pane's text, whether it is markup, the trace
//       schedule.h   count()     → Mondels (Model / Model_Tax, model*.h), each amount's words
//                                  from Num2MoneyFormat (ChangeMoney.h), and the trace on
//                                  standard output (checkMondel)
//                    getResult() → the rule filled in once per installment
//                    readContractAmount() → the amount, in the locale's characters
//       richtext.h   whether the pane shows the result as markup, as the toolkit decides
//     fieldcheck.h what the amount and percentage fields admit, as their validators say it
//     decimal.h    all money and percentages, exact decimal values read from the texts
//     platform.h   what the core asks of the operating system (the trace's raw write), with
//                  a POSIX and a Windows side (the POSIX one serves in the browser too:
//                  emscripten's C library is POSIX and writes standard output to the console)
//   Accessibility.h ── what a screen reader is told beyond the toolkit's own account: the
//     result pane and the fields' text (AccessibleText.h), a field's focus before its caret, a
//     box's text, and the notices of a row added or removed and of the result (announce())
//   The result pane (ResultPane.h, a QTextBrowser) copies the clause as the contract's own text:
//   plain text, and HTML only for a markup rule, with the user's markup alone
//   (ClauseClipboard.h). Its document (InertDocument.h), like the rule editor's, loads nothing
//   that markup in the rule names. The percentage fields share one validator, PatternValidator.h:
//   Qt 5's QRegExpValidator, or with Qt 6 a QRegularExpressionValidator on the same pattern
//   (qt5/ or qt6/, chosen by the build). The window's icon (ProgramIcon.h) reads each size's
//   picture when the platform first asks for it.

#include "PatternValidator.h"

#include <QList>
#include <QMainWindow>
#include <QMessageBox>

struct Box;
struct Fields;
struct Outcome;
class QDoubleValidator;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultPane;
class QTextEdit;

class MyApp : public QMainWindow
{
    Q_OBJECT

public:
    explicit MyApp(QWidget *parent = nullptr);

    // Appends a ratio row (label 第N次比例: and an empty percentage field) at the end.
    void addFKCS();
    // Removes the last ratio row; with only one row left it warns and changes nothing.
    void removeFKCS();
    // The calculate command: checks the inputs, computes the schedule and shows the clause.
    void showResult();

    int paymentCount() const { return pkcs; }
    const QList<QLineEdit *> &ratioFields() const { return lineedits; }
    const QList<QHBoxLayout *> &ratioRows() const { return hLayouts; }

private:
    // The fields' texts, as the calculate command reads them.
    Fields fields() const;
    // A modal message box of the core's, waited for; the button pressed (Escape gives No).
    QMessageBox::StandardButton showBox(const Box &box, QMessageBox::StandardButtons buttons);
    // The command's result: the remainder's row, if one was agreed, and the result pane.
    void showOutcome(const Outcome &outcome);
    void placeResultPane();

    int pkcs = 1;
    QList<QLineEdit *> lineedits;
    QList<QHBoxLayout *> hLayouts;

    PatternValidator *validator2 = nullptr; // QRegExpValidator with Qt 5
    QDoubleValidator *moneyValidator = nullptr;

    QLabel *label = nullptr;
    QTextEdit *lineEdit_rule = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lineEdit_contractMoney = nullptr;
    QLabel *label_rate = nullptr;
    QLineEdit *lineEdit_rate = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *lineEdit_1 = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_jianshao = nullptr;
    QPushButton *pushButton_count = nullptr;
    ResultPane *textBrowser = nullptr; // a QTextBrowser with the clause's own copy

    QHBoxLayout *hbox1 = nullptr;
    QHBoxLayout *hbox2 = nullptr;
    QHBoxLayout *hbox_rate = nullptr;
    QHBoxLayout *hbox3 = nullptr;
    QGridLayout *gridlayout = nullptr;
};
