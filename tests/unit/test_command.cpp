// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The calculate command without a window: the shared table of cases (tests/cases/calculate.json,
// which the page's core runs under Node.js too), and what the command writes on standard output.

#include "calculate.h"
#include "core_text.h"
#include "stdio_probe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(QJsonObject)

namespace {

// Read anew at each call from the resources built into the program. Without the table there would
// be no cases to run, so a missing one ends the run instead of passing quietly.
QJsonObject table()
{
    QFile file(QStringLiteral(":/cases/calculate.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the table of cases is not compiled in");
    return QJsonDocument::fromJson(file.readAll()).object();
}

Fields fieldsOf(const QJsonObject &c, const QString &defaultRule)
{
    Fields f;
    f.rule = u8(c.contains("rule") ? c["rule"].toString().repeated(c["rule_repeat"].toInt(1))
                                   : defaultRule);
    f.contract = u8(c["contract"].toString());
    f.tax_rate = u8(c["tax_rate"].toString());
    for (const QJsonValue &r : c["ratios"].toArray())
        f.ratios.push_back(u8(r.toString()));
    return f;
}

} // namespace

class TestCommand : public QObject
{
    Q_OBJECT
private slots:
    void casesOfTheTable_data()
    {
        QTest::addColumn<QJsonObject>("c");
        const QJsonArray cases = table()["cases"].toArray();
        // Text that is not valid JSON gives an empty object and so no cases; this check keeps that
        // from passing as a test without rows.
        QVERIFY(cases.size() > 20);
        for (const QJsonValue &c : cases)
            QTest::newRow(qPrintable(c["name"].toString())) << c.toObject();
    }
    // A case takes one of three ways: refused at once, asked and then answered, or computed at the
    // first call. The first two must write nothing before they end or are answered.
    void casesOfTheTable()
    {
        QFETCH(QJsonObject, c);
        const QJsonObject doc = table();
        const Fields fields = fieldsOf(c, doc["defaultRule"].toString());
        // A fixed locale keeps the results independent of the machine's settings.
        const NumberLocale locale = NumberLocale::zhCN();

        Outcome first;
        QByteArray written = captureStandardOutput([&] { first = calculate(fields, locale); });
        if (c.contains("refused")) {
            QCOMPARE(int(first.step), int(Outcome::Step::Refused));
            QCOMPARE(int(first.box.kind), int(Box::Kind::Critical));
            QCOMPARE(q(first.box.title), QStringLiteral("错误"));
            QCOMPARE(q(first.box.text), c["refused"].toString());
            QVERIFY(written.isEmpty());
            return;
        }
        Outcome result = first;
        if (c["asked"].toBool()) {
            QCOMPARE(int(first.step), int(Outcome::Step::Asked));
            QCOMPARE(int(first.box.kind), int(Box::Kind::Question));
            QCOMPARE(q(first.box.title), QStringLiteral("提示"));
            QCOMPARE(q(first.box.text), doc["question"].toString());
            QVERIFY(written.isEmpty()); // nothing computed before the answer
            // Any answer but yes ends the case here, as there is no second call to compare.
            if (c["answer"].toString() != QLatin1String("yes"))
                return;
            // The answer is passed in by calling again with the same fields and true as the last
            // argument.
            written = captureStandardOutput([&] { result = calculate(fields, locale, true); });
        }
        QCOMPARE(int(result.step), int(Outcome::Step::Done));
        // Presence is compared apart from the text, because value_or would make a missing row look
        // like an empty one.
        QCOMPARE(result.appendedRowText.has_value(), c.contains("appended"));
        QCOMPARE(q(result.appendedRowText.value_or(std::string())), c["appended"].toString());
        QCOMPARE(q(result.pane), c["pane"].toString());
        QCOMPARE(result.markup, c["markup"].toBool());
        QCOMPARE(q(result.trace), c["trace"].toString());
        // The trace is checked twice: as returned in the outcome, and as the bytes that reached
        // standard output.
        QCOMPARE(QString::fromUtf8(written), c["trace"].toString());
    }

    // A result of the most code points the pane takes is shown; one more is refused, before
    // the remainder question and before anything is computed or written.
    void limitsTheResultsLength_data()
    {
        QTest::addColumn<int>("literal");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("refused");
        // Each copy: the literal, "50" and a line feed; two copies.
        const int atTheLimit = int(kMaxResultLength) / 2 - 3;
        QTest::newRow("at the limit") << atTheLimit << QStringList{"50", "50"} << false;
        QTest::newRow("one past it") << atTheLimit + 1 << QStringList{"50", "50"} << true;
        // With the remainder's copy counted: refused where the question would come.
        QTest::newRow("past it with the remainder")
            << atTheLimit << QStringList{"50", "40"} << true;
    }
    void limitsTheResultsLength()
    {
        QFETCH(int, literal);
        QFETCH(QStringList, rows);
        QFETCH(bool, refused);
        // Three bytes a code point: the limit counts characters, not bytes.
        Fields f{u8(QString(literal, QChar(0x4E00)) + "$rate"), "1000", "", {}};
        for (const QString &r : rows)
            f.ratios.push_back(u8(r));
        Outcome o;
        const QByteArray written =
            captureStandardOutput([&] { o = calculate(f, NumberLocale::zhCN()); });
        if (!refused) {
            QCOMPARE(int(o.step), int(Outcome::Step::Done));
            QCOMPARE(q(o.pane).toUcs4().size(), int(kMaxResultLength));
            return;
        }
        QCOMPARE(int(o.step), int(Outcome::Step::Refused));
        QCOMPARE(q(o.box.text),
                 QStringLiteral("计算结果超过100万个字符，请缩短规则或减少付款次数！"));
        QVERIFY(written.isEmpty());
    }

    // Agreeing to a remainder where the percentages already total 100 changes nothing.
    void agreementWithoutAQuestionIsIgnored()
    {
        // 40 + 60 = 100, so there is no remainder for the agreement to apply to, and no third row
        // may appear.
        Fields f{"$rate", "1000", "", {"40", "60"}};
        Outcome o;
        captureStandardOutput([&] { o = calculate(f, NumberLocale::c(), true); });
        QCOMPARE(int(o.step), int(Outcome::Step::Done));
        QVERIFY(!o.appendedRowText);
        QCOMPARE(q(o.pane), QStringLiteral("40\n60\n"));
    }

    void lastRowWarning()
    {
        // The leading :: is needed: inside the class the plain name means this slot, which would
        // call itself.
        const Box b = ::lastRowWarning();
        QCOMPARE(int(b.kind), int(Box::Kind::Warning));
        QCOMPARE(q(b.title), QStringLiteral("警告"));
        QCOMPARE(q(b.text), QStringLiteral("已经不能再删除了！"));
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestCommand)
#include "test_command.moc"
