// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The window's side of the comparison of what the number fields admit with the page's
// (tests/page/fields-compare.mjs): each sequence of edits made in the real window's field
// (the contract amount, or the first ratio) through the line edit's own editing, which its
// validator judges as it judges typing, and the same edits judged by the core's checks (what
// the page asks), an edit called invalid undone. In the locale of the environment, as the
// window runs.
//   type_many SEQUENCES.json OUT.json
//     OUT: [{"window": TEXT, "core": TEXT}], one per sequence
#include "CoreBridge.h"
#include "MyApp.h"
#include "fieldcheck.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <cstdio>

namespace {

// One edit of the text at the caret, as a line edit makes it; false where there is nothing to
// change.
bool edited(QString &text, int &caret, const QJsonArray &op)
{
    const QString kind = op.at(0).toString();
    if (kind == QLatin1String("type")) {
        const QString typed = op.at(1).toString();
        text.insert(caret, typed);
        caret += typed.size();
        return true;
    }
    if (kind == QLatin1String("backspace")) {
        if (caret == 0)
            return false;
        text.remove(--caret, 1);
        return true;
    }
    if (kind == QLatin1String("delete")) {
        if (caret >= text.size())
            return false;
        text.remove(caret, 1);
        return true;
    }
    return false;
}

int caretAt(double fraction, int length)
{
    return qBound(0, int(fraction * (length + 1)), length);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: type_many SEQUENCES.json OUT.json\n");
        return 2;
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "type_many: cannot read %s\n", qPrintable(args[0]));
        return 2;
    }
    const QJsonArray sequences = QJsonDocument::fromJson(in.readAll()).array();
    MyApp app;
    auto *amount = app.findChild<QLineEdit *>(QStringLiteral("lineEdit_contractMoney"));
    QLineEdit *percentage = app.ratioFields().at(0);
    const NumberLocale locale = numberLocale(amount->validator()->locale());
    QJsonArray out;
    for (const QJsonValue &value : sequences) {
        const QJsonObject sequence = value.toObject();
        const bool isAmount =
            sequence.value(QStringLiteral("field")).toString() == QLatin1String("amount");
        QLineEdit *field = isAmount ? amount : percentage;
        field->clear();
        QString text;
        int caret = 0;
        for (const QJsonValue &opValue : sequence.value(QStringLiteral("ops")).toArray()) {
            const QJsonArray op = opValue.toArray();
            const QString kind = op.at(0).toString();
            // The window's field, through its own editing.
            if (kind == QLatin1String("type"))
                field->insert(op.at(1).toString());
            else if (kind == QLatin1String("backspace"))
                field->backspace();
            else if (kind == QLatin1String("delete"))
                field->del();
            else
                field->setCursorPosition(caretAt(op.at(1).toDouble(), field->text().size()));
            // The core's checks, on the same edit.
            if (kind == QLatin1String("caret")) {
                caret = caretAt(op.at(1).toDouble(), text.size());
                continue;
            }
            QString next = text;
            int nextCaret = caret;
            if (!edited(next, nextCaret, op))
                continue;
            const std::string utf8 = next.toStdString();
            const Validity validity =
                isAmount ? checkAmountText(utf8, locale) : checkPercentageText(utf8);
            if (validity != Validity::Invalid) {
                text = next;
                caret = nextCaret;
            }
        }
        QJsonObject result;
        result.insert(QStringLiteral("window"), field->text());
        result.insert(QStringLiteral("core"), text);
        out.append(result);
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(out).toJson(QJsonDocument::Compact)) < 0) {
        std::fprintf(stderr, "type_many: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
