#pragma once

// How the pieces meet:
//
//   main.cpp ── creates QApplication and the one MyApp, shows it, runs the event loop;
//               startup.h scales for high-density screens and turns the toolkit's failure to
//               open any window into one line and exit status 1; window_platform.h shows the
//               window and its message boxes as a desktop's or as the whole browser page's
//               (with the page's own Chinese font), one side each; a page's side places the
//               grid's widgets for the page's width (PageLayout.h: one column on a phone)
//   MyApp (this file) ── the window: rule editor, amount, tax rate, ratio rows, result pane,
//     all on one grid in a plain widget, held by a ScreenFitArea (ScreenFitArea.h) that lets
//     the window grow with the grid until the screen is full and scrolls the grid from there
//     增加付款次数 → addFKCS()      减少付款次数 → removeFKCS()
//     计算 → showResult(): checks the fields (a critical box and a stop at the first fault),
//            asks about a remainder installment (and appends its row via addFKCS); every
//            box goes through window_platform::showMessage, whose answer a desktop waits
//            for and a page gets later, so the rest is showSchedule(), run on the answer:
//            schedule.h:  count()     → Mondels (Model / Model_Tax, model*.h)
//                                            each amount's words from Num2MoneyFormat
//                                            (ChangeMoney.h) and the trace on standard output
//                                            (checkMondel)
//                              getResult() → the rule filled in once per installment
//            and puts that text into the result pane, whose document (InertDocument.h), like
//            the rule editor's, loads nothing that markup in the rule names.
//   All money and percentages are Decimal values (decimal.h), read from the field texts.
//   The percentage fields share one validator, PatternValidator.h: Qt 5's QRegExpValidator, or
//   with Qt 6 a QRegularExpressionValidator on the same pattern (qt5/ or qt6/, chosen by the
//   build). What the program asks of the operating system itself (the trace's raw write, the
//   standard streams) is platform.h, with a POSIX and a Windows side (the POSIX one serves
//   in the browser too: emscripten's C library is POSIX and writes standard output to the
//   browser's console).

#include "PatternValidator.h"

#include <QList>
#include <QMainWindow>
#include <QVector>

class Decimal;
class QDoubleValidator;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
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
    void refuse(const QString &text);
    // The rest of the calculate command once the inputs stand (and a remainder row, if asked
    // for, is added): the schedule, the last row's percentage and the result pane.
    void showSchedule(const QString &rule, const QString &tax_rate, const Decimal &contractMoney,
                      const QVector<Decimal> &rates);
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
    QTextBrowser *textBrowser = nullptr;

    QHBoxLayout *hbox1 = nullptr;
    QHBoxLayout *hbox2 = nullptr;
    QHBoxLayout *hbox_rate = nullptr;
    QHBoxLayout *hbox3 = nullptr;
    QGridLayout *gridlayout = nullptr;
};
