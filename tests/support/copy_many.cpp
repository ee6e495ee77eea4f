// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The window's side of the comparison with the page (tests/page/compare.mjs): for each rule of
// a list, the real window computes it (amount 1000, rows 40 and 60), selects what the case
// says and copies it with Ctrl+C in the pane, as a person does; what reached the clipboard is
// written out, with whether the toolkit and the core take the rule for markup.
//   copy_many CASES.json OUT.json
//     CASES: [{"rule": ..., "select": "all" | [FROM, TO]}], FROM and TO fractions of the pane's
//            visible characters (those that are not white space)
//     OUT:   [{"text": ... | null, "html": ... | null, "markup": {"toolkit": bool, "core": bool}}]
//            null: the copy left the clipboard as it was
#include "MyApp.h"
#include "boxes.h"
#include "richtext.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <cstdio>

namespace {

// The characters a selection's fractions count: what shows, not white space or the document's
// own marks (frames, objects).
bool visible(QChar c)
{
    static const QString spaces = QStringLiteral(" \t\n\r\f\v\u00a0\u1680\u2028\u2029\u202f\u205f"
                                                 "\u3000\ufdd0\ufdd1\ufffc");
    return !spaces.contains(c) && !(c.unicode() >= 0x2000 && c.unicode() <= 0x200a);
}

// The document positions of the visible characters.
QVector<int> visiblePositions(const QTextDocument *document)
{
    QVector<int> positions;
    for (int at = 0; at < document->characterCount(); ++at) {
        if (visible(document->characterAt(at)))
            positions.append(at);
    }
    return positions;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: copy_many CASES.json OUT.json\n");
        return 2;
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "copy_many: cannot read %s\n", qPrintable(args[0]));
        return 2;
    }
    const QJsonArray cases = QJsonDocument::fromJson(in.readAll()).array();
    MyApp app;
    app.show();
    if (!QTest::qWaitForWindowExposed(&app))
        return 1;
    auto *rule = app.findChild<QTextEdit *>(QStringLiteral("lineEdit_rule"));
    auto *pane = app.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    auto *count = app.findChild<QPushButton *>(QStringLiteral("pushButton_count"));
    app.findChild<QLineEdit *>(QStringLiteral("lineEdit_contractMoney"))
        ->setText(QStringLiteral("1000"));
    app.addFKCS();
    app.ratioFields().at(0)->setText(QStringLiteral("40"));
    app.ratioFields().at(1)->setText(QStringLiteral("60"));
    const QString before = QStringLiteral("\u3007 not copied \u3007");
    QJsonArray out;
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        rule->setPlainText(c.value(QStringLiteral("rule")).toString());
        {
            BoxAnswerer answerer(QMessageBox::Yes);
            QTest::mouseClick(count, Qt::LeftButton);
        }
        QGuiApplication::clipboard()->setText(before);
        pane->setFocus();
        const QJsonValue select = c.value(QStringLiteral("select"));
        if (select.isString()) {
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
        } else {
            const QVector<int> shown = visiblePositions(pane->document());
            const int n = shown.size();
            const int from = qBound(0, int(std::floor(select.toArray().at(0).toDouble() * n)), n);
            const int to =
                qBound(from + 1, int(std::ceil(select.toArray().at(1).toDouble() * n)), n);
            // From the first character that shows is from the start, and to the last one is
            // to the end: as a selection in the page, whose ends cannot stand in white space
            // that shows as nothing, and as a drag to either end of the pane.
            QTextCursor cursor = pane->textCursor();
            if (n > 0) {
                cursor.setPosition(from == 0 ? 0 : shown[qMin(from, n - 1)]);
                cursor.setPosition(to == n ? pane->document()->characterCount() - 1
                                           : shown[to - 1] + 1,
                                   QTextCursor::KeepAnchor);
            }
            pane->setTextCursor(cursor);
        }
        QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QJsonObject result;
        const bool left = data && data->text() == before;
        result.insert(QStringLiteral("text"),
                      left || !data ? QJsonValue() : QJsonValue(data->text()));
        result.insert(QStringLiteral("html"),
                      left || !data || !data->hasHtml() ? QJsonValue() : QJsonValue(data->html()));
        const QString ruleText = rule->toPlainText();
        QJsonObject markup;
        markup.insert(QStringLiteral("toolkit"), Qt::mightBeRichText(ruleText));
        markup.insert(QStringLiteral("core"), mightBeRichText(ruleText.toStdString()));
        result.insert(QStringLiteral("markup"), markup);
        out.append(result);
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(out).toJson(QJsonDocument::Compact)) < 0) {
        std::fprintf(stderr, "copy_many: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
