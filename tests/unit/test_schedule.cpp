// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ChangeMoney.h"
#include "CoreBridge.h"
#include "core_text.h"
#include "schedule.h"
#include "stdio_probe.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Checks how a contract amount is split into installments, how the records are rendered through a
// rule text, and how the amount is read from typed text. The helpers turn short strings into exact
// decimals, call the counting code with standard output captured, and flatten each record into one
// line, so the tables below can state expected results as plain text. Table-driven tests come in
// pairs, where a slot ending in _data fills the rows and its partner runs once per row. Further
// tests cover generated schedules, the trace on standard output and writing when that output is
// gone.
Decimal d(const QString &text)
{
    const std::optional<Decimal> v = Decimal::fromText(u8(text), Decimal::Notation::Scientific);
    if (!v)
        qFatal("test value %s does not read", qPrintable(text));
    return *v;
}

// Blanks around an entry are trimmed and empty entries dropped, so an empty string gives an empty
// list. An entry that does not parse ends the whole test program through d().
std::vector<Decimal> rates(const QString &list)
{
    std::vector<Decimal> out;
    for (const QString &r : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(d(r.trimmed()));
    return out;
}

QString describe(const Mondel &m)
{
    const Model &r = record(m);
    std::string s = r.rate.toString() + " " + r.lowMoney.toString() + " " + r.upMoney;
    if (const auto *t = std::get_if<Model_Tax>(&m))
        s +=
            " | " + t->tax_rate + " " + t->amount_notax.toString() + " " + t->amount_tax.toString();
    return q(s);
}

// Holds both products of one count() call: the records it returned and the bytes it wrote to
// standard output meanwhile.
struct Run
{
    CountResult result;
    QByteArray trace;
};

// An empty tax string asks for untaxed records. The remainder flag reaches count() only as a
// number of installments one higher than the number of percentages.
Run run(const QString &contract, const QString &rateList, const QString &tax, bool remainder)
{
    Run r;
    const std::vector<Decimal> list = rates(rateList);
    r.trace = captureStandardOutput([&] {
        // The last argument is the total number of installments: "30,50" with a remainder passes 3
        // for two percentages, and the third record has to come from what is left of 100.
        r.result = count(d(contract), list, u8(tax), int(list.size()) + (remainder ? 1 : 0));
    });
    return r;
}

} // namespace

// The tests must be private slots of a Q_OBJECT class, because Qt Test finds them through the
// meta-object.
class TestSchedule : public QObject
{
    Q_OBJECT
private slots:
    // Each expected record is written in the format of describe(), in installment order. With
    // remainder set, the last one is the installment whose percentage was not typed.
    void countsInstallments_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("rates");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<bool>("remainder");
        QTest::addColumn<QStringList>("records");
        const auto u = [](const char *s) { return QString::fromUtf8(s); };

        QTest::newRow("exact thirds of 1000")
            << "1000"
            << "30,30,40"
            << "" << false
            << QStringList{u("30 300.00 叁佰元整"), u("30 300.00 叁佰元整"),
                           u("40 400.00 肆佰元整")};
        // 33.33% of 10 is 3.333 and 33.34% is 3.334, and each rounds to 3.33. These add up to
        // 9.99, so the missing 0.01 goes to the last installment, making it 3.34.
        QTest::newRow("residue of a fen to the last")
            << "10"
            << "33.33,33.33,33.34"
            << "" << false
            << QStringList{u("33.33 3.33 叁元叁角叁分"), u("33.33 3.33 叁元叁角叁分"),
                           u("33.34 3.34 叁元叁角肆分")};
        // Half of 0.03 is 0.015, which rounds to 0.02 twice and overshoots by 0.01. The correction
        // therefore also works downwards: the last installment falls to 0.01.
        QTest::newRow("negative residue")
            << "0.03"
            << "50,50"
            << "" << false << QStringList{u("50 0.02 零元零贰分"), u("50 0.01 零元零壹分")};
        QTest::newRow("remainder installment")
            << "1000"
            << "30,50"
            << "" << true
            << QStringList{u("30 300.00 叁佰元整"), u("50 500.00 伍佰元整"),
                           u("20 200.00 贰佰元整")};
        // The sum 60.5 has one decimal and so has the remainder 39.5, but the typed 30 must not
        // turn into 30.0 on the way.
        QTest::newRow("remainder keeps typed percentages")
            << "1000"
            << "30,30.5"
            << "" << true
            << QStringList{u("30 300.00 叁佰元整"), u("30.5 305.00 叁佰零伍元整"),
                           u("39.5 395.00 叁佰玖拾伍元整")};
        QTest::newRow("remainder of one fen")
            << "100.00"
            << "33.33,33.33,33.33"
            << "" << true
            << QStringList{u("33.33 33.33 叁拾叁元叁角叁分"), u("33.33 33.33 叁拾叁元叁角叁分"),
                           u("33.33 33.33 叁拾叁元叁角叁分"), u("0.01 0.01 零元零壹分")};
        // Three times 0.015 rounds to 0.02 each, 0.06 in total and already more than the contract.
        // The remainder takes the difference, 0.05 - 0.06 = -0.01, so an installment may have the
        // opposite sign to the contract.
        QTest::newRow("negative remainder")
            << "0.05"
            << "30,30,30"
            << "" << true
            << QStringList{u("30 0.02 零元零贰分"), u("30 0.02 零元零贰分"),
                           u("30 0.02 零元零贰分"), u("10 -0.01 负零元零壹分")};
        QTest::newRow("leading and trailing points")
            << "200"
            << ".5,99.5"
            << "" << false << QStringList{u("0.5 1.00 壹元整"), u("99.5 199.00 壹佰玖拾玖元整")};
        // A typed 0.0 still yields a record of its own with amount 0.00. The remainder inherits
        // the decimals of the typed values: 100 - 30.50 - 0.0 gives 69.50, not 69.5.
        QTest::newRow("trailing zeros kept, zero row")
            << "200"
            << "30.50,0.0"
            << "" << true
            << QStringList{u("30.50 61.00 陆拾壹元整"), u("0.0 0.00 零元整"),
                           u("69.50 139.00 壹佰叁拾玖元整")};
        QTest::newRow("negative contract")
            << "-1000"
            << "30,70"
            << "" << false << QStringList{u("30 -300.00 负叁佰元整"), u("70 -700.00 负柒佰元整")};
        // The sign of a negative zero must not show in the figures or in the capitals.
        QTest::newRow("negative zero contract") << "-0"
                                                << "100"
                                                << "" << false << QStringList{u("100 0.00 零元整")};
        QTest::newRow("exponent contract") << "1e3"
                                           << "100"
                                           << "" << false << QStringList{u("100 1000.00 壹仟元整")};

        QTest::newRow("tax: whole split")
            << "1130.00"
            << "100"
            << "13" << false << QStringList{u("100 1130.00 壹仟壹佰叁拾元整 | 13 1000.00 130.00")};
        // The amount includes the tax, so the net part is 100 / 1.06 = 94.339..., rounded to
        // 94.34, and the tax is 5.66. Taking 6% of 100 would give 6.00 instead.
        QTest::newRow("tax: six percent")
            << "100.00"
            << "100"
            << "6" << false << QStringList{u("100 100.00 壹佰元整 | 6 94.34 5.66")};
        QTest::newRow("tax: remainder") << "1000"
                                        << "30,50"
                                        << "13" << true
                                        << QStringList{u("30 300.00 叁佰元整 | 13 265.49 34.51"),
                                                       u("50 500.00 伍佰元整 | 13 442.48 57.52"),
                                                       u("20 200.00 贰佰元整 | 13 176.99 23.01")};
        // The last installment grows from 3.33 to 3.34 by the residue, so its split has to follow:
        // 3.34 / 1.06 rounds to 3.15, plus 0.19. A split kept from before the correction, 3.14 +
        // 0.19, would no longer add up to the amount.
        QTest::newRow("tax: residue recomputes the last split")
            << "10"
            << "33.33,33.33,33.34"
            << "6" << false
            << QStringList{u("33.33 3.33 叁元叁角叁分 | 6 3.14 0.19"),
                           u("33.33 3.33 叁元叁角叁分 | 6 3.14 0.19"),
                           u("33.34 3.34 叁元叁角肆分 | 6 3.15 0.19")};
        // The rate is carried in the record as text: "6." calculates as 6 but is shown with its
        // point.
        QTest::newRow("tax: rate text kept as typed")
            << "106"
            << "100"
            << "6." << false << QStringList{u("100 106.00 壹佰零陆元整 | 6. 100.00 6.00")};
        QTest::newRow("tax: decimal rate")
            << "1000"
            << "100"
            << "9.00" << false << QStringList{u("100 1000.00 壹仟元整 | 9.00 917.43 82.57")};
        // Amounts of one or two fen leave nothing for tax: 0.02 / 1.13 rounds back to 0.02. For
        // -0.01 the tax must also read 0.00, without a minus sign.
        QTest::newRow("tax: negative remainder")
            << "0.05"
            << "30,30,30"
            << "13" << true
            << QStringList{u("30 0.02 零元零贰分 | 13 0.02 0.00"),
                           u("30 0.02 零元零贰分 | 13 0.02 0.00"),
                           u("30 0.02 零元零贰分 | 13 0.02 0.00"),
                           u("10 -0.01 负零元零壹分 | 13 -0.01 0.00")};
    }
    void countsInstallments()
    {
        QFETCH(QString, contract);
        QFETCH(QString, rates);
        QFETCH(QString, tax);
        QFETCH(bool, remainder);
        QFETCH(QStringList, records);
        const Run r = run(contract, rates, tax, remainder);
        QStringList got;
        for (const Mondel &m : r.result.mondels)
            got << describe(m);
        // Compared as whole lists, so a missing, extra or reordered installment fails as well as a
        // wrong figure.
        QCOMPARE(got, records);
        QCOMPARE(bool(r.result.shengyuRate), remainder);
        // The optional is read only after the check above has shown that it is set. The expected
        // value is the first word of the last record, for instance 20 from "20 200.00 贰佰元整".
        if (remainder)
            QCOMPARE(q(r.result.shengyuRate->toString()),
                     QString(records.last().section(' ', 0, 0)));
        for (const Mondel &m : r.result.mondels)
            QCOMPARE(std::holds_alternative<Model_Tax>(m), !tax.isEmpty());
    }

    // A lone point is not empty, so it does not count as "no tax", yet it is no number either. The
    // result is an empty list, not untaxed records.
    void unreadableTaxRateGivesNoRecords()
    {
        const Run r = run("1000", "100", ".", false);
        QVERIFY(r.result.mondels.empty());
    }

    // Installments always sum exactly to the contract, and every taxed record splits exactly.
    void invariantsHoldOnGeneratedSchedules()
    {
        // The fixed seed repeats the same schedules on each run, so a failing one can be run
        // again.
        QRandomGenerator rng(20261216);
        for (int c = 0; c < 3000; ++c) {
            // The largest product stays below 10^14 fen, well inside qint64. About one contract in
            // ten is negative.
            const qint64 fen = qint64(rng.bounded(2000000000)) * rng.bounded(1, 50000) *
                               (rng.bounded(10) == 0 ? -1 : 1);
            // The amount is put together from two parts because each has to fit an int. Both keep
            // the sign of fen: -2500000007 splits into -500000007 and -2, and -500000007 - 2 *
            // 10^9 gives the number back.
            const Decimal contract =
                Decimal::fromInt(int(fen % 1000000000)) +
                Decimal::fromInt(int(fen / 1000000000)) * Decimal::fromInt(1000000000);
            const Decimal money = contract.dividedBy(Decimal::fromInt(100));
            const int rows = rng.bounded(1, 13);
            std::vector<Decimal> list;
            // Percentages are drawn as whole hundredths, 10000 being 100%, so what is left is
            // tracked exactly in integers.
            int leftHundredths = 10000;
            // The loop ends early once 100% is used up, so the list may be shorter than rows. Code
            // below must use list.size().
            for (int k = 0; k < rows && leftHundredths > 0; ++k) {
                const bool last = k == rows - 1;
                // In about half the cases the last row takes all that is left, giving schedules
                // without a remainder. Otherwise a draw from 0 to the rest, both included, also
                // produces zero rows.
                const int r =
                    last && rng.bounded(2) ? leftHundredths : rng.bounded(leftHundredths + 1);
                list.push_back(Decimal::fromInt(r).dividedBy(Decimal::fromInt(100)));
                leftHundredths -= r;
            }
            const bool remainder = leftHundredths > 0;
            // About half the schedules are untaxed; the others use a whole rate from 0 to 100,
            // both ends included.
            const std::string tax =
                rng.bounded(2) ? std::string() : std::to_string(rng.bounded(0, 101));
            CountResult result;
            // The captured trace is thrown away; the capture only keeps thousands of traces out of
            // the test's own output.
            captureStandardOutput(
                [&] { result = count(money, list, tax, int(list.size()) + (remainder ? 1 : 0)); });
            Decimal sum;
            for (const Mondel &m : result.mondels) {
                const Model &r = record(m);
                sum += r.lowMoney;
                // Whole and zero amounts must carry two decimals too, as in 300.00.
                QCOMPARE(r.lowMoney.scale(), 2);
                bool ok = false;
                // The capitals are derived again from the final amount, which catches a record
                // whose figure was corrected after its text was made.
                QCOMPARE(q(r.upMoney), q(Num2MoneyFormat(r.lowMoney.toString(), &ok)));
                QVERIFY(ok);
                if (const auto *t = std::get_if<Model_Tax>(&m))
                    QVERIFY2(t->amount_notax + t->amount_tax == r.lowMoney,
                             qPrintable(q(money.toString()) + " " + describe(m)));
            }
            // Exact equality, with no tolerance: rounding may move a fen between installments but
            // not out of the total.
            QVERIFY2(sum == money, (money.toString() + " != " + sum.toString()).c_str());
            QCOMPARE(result.mondels.size(), list.size() + (remainder ? 1 : 0));
        }
    }

    // The trace has one "rate amount" line per installment and a closing line of totals. In the
    // first case 30 + 30 + 30.5 + 9.5 gives 100.0, with the one decimal of its widest term. A tax
    // rate adds nothing to the lines, and with no records the totals are a bare "0 0".
    void writesTheTrace()
    {
        const Run r = run("1000", "30,30,30.5", "", true);
        QCOMPARE(r.trace,
                 QByteArray("30 300.00\n30 300.00\n30.5 305.00\n9.5 95.00\n100.0 1000.00\n"));
        const Run taxed = run("10", "33.33,33.33,33.34", "6", false);
        QCOMPARE(taxed.trace, QByteArray("33.33 3.33\n33.33 3.33\n33.34 3.34\n100.00 10.00\n"));
        QCOMPARE(q(traceText({})), QString("0 0\n"));
    }

    void traceSurvivesAMissingStandardOutput()
    {
        // Both flags start as true, so a write that was never attempted also fails the checks
        // below.
        bool closedWrite = true;
        withStandardOutputClosed([&] { closedWrite = writeToStandardOutput("lost\n"); });
        bool brokenWrite = true;
        const bool noSignalLeft = withStandardOutputToAPipeNobodyReads(
            [&] { brokenWrite = writeToStandardOutput("lost\n"); });

        // The checks stand outside the lambdas because a failing QVERIFY returns only from the
        // function it is in; inside a lambda the test would carry on.
        QVERIFY(!closedWrite);
        QVERIFY(!brokenWrite); // and the process is still here
        QVERIFY(noSignalLeft);
    }

    // Every row is rendered for a single installment of 1130.00 at 100%, which at tax rate 13
    // splits into 1000.00 and 130.00. Each expected text ends in the line break that closes an
    // installment.
    void rendersTheRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("expected");
        const auto u = [](const char *s) { return QString::fromUtf8(s); };
        const QString defaultRule =
            u("付款比例：$rate%,小写金额：$lowMoney,大写金额：$upMoney,税率为：$tax_rate,"
              "不含税金额：$amount_notax,税额为：$amount_tax");
        QTest::newRow("default rule, taxed")
            << defaultRule << "13"
            << u("付款比例：100%,小写金额：1130.00,大写金额：壹仟壹佰叁拾元整,税率为：13,"
                 "不含税金额：1000.00,税额为：130.00\n");
        // Without a tax rate the three tax placeholders stay in the text as written; they are not
        // replaced by blanks.
        QTest::newRow("default rule, untaxed keeps tax placeholders")
            << defaultRule << ""
            << u("付款比例：100%,小写金额：1130.00,大写金额：壹仟壹佰叁拾元整,税率为：$tax_rate,"
                 "不含税金额：$amount_notax,税额为：$amount_tax\n");
        QTest::newRow("no placeholders") << u("按合同约定付款") << "" << u("按合同约定付款\n");
        QTest::newRow("empty rule") << ""
                                    << "13"
                                    << "\n";
        QTest::newRow("several lines") << "A $rate\nB $lowMoney"
                                       << ""
                                       << "A 100\nB 1130.00\n";
        QTest::newRow("every occurrence") << "$rate/$rate/$rate"
                                          << ""
                                          << "100/100/100\n";
        // A placeholder is recognised by its characters alone, with no word boundary after it:
        // "$rates" becomes 100 followed by "s".
        QTest::newRow("longer word keeps its tail") << "$rates $lowMoneys"
                                                    << ""
                                                    << "100s 1130.00s\n";
        // Names are case-sensitive, and a doubled dollar is no escape: "$$rate" keeps its first
        // dollar and replaces the rest.
        QTest::newRow("other dollar words stay") << "$cost $ $$rate $Rate"
                                                 << ""
                                                 << "$cost $ $100 $Rate\n";
        QTest::newRow("no new placeholder forms") << "$low$rateMoney"
                                                  << ""
                                                  << "$low100Money\n";
        QTest::newRow("tax names are distinct") << "$tax_rate|$amount_notax|$amount_tax"
                                                << "13"
                                                << "13|1000.00|130.00\n";
    }
    void rendersTheRule()
    {
        QFETCH(QString, rule);
        QFETCH(QString, tax);
        QFETCH(QString, expected);
        const Run r = run("1130.00", "100", tax, false);
        // The tax text is passed again beside the records, and both calls must get the same
        // arguments for text and length to agree.
        QCOMPARE(q(getResult(u8(rule), u8(tax), r.result.mondels)), expected);
        // The length the command limits, counted without the text: its code points.
        QCOMPARE(int(resultLength(u8(rule), u8(tax), r.result.mondels)), expected.toUcs4().size());
    }

    void rendersOneCopyPerInstallment()
    {
        const Run r = run("1000", "30,50", "13", true);
        QCOMPARE(q(getResult("$rate:$lowMoney:$amount_tax", "13", r.result.mondels)),
                 QString("30:300.00:34.51\n50:500.00:57.52\n20:200.00:23.01\n"));
        // Each line has 2 + 1 + 6 + 1 + 5 characters and a line break, 16 in all, and three
        // installments make 48.
        QCOMPARE(int(resultLength("$rate:$lowMoney:$amount_tax", "13", r.result.mondels)), 48);
        // No installments give an empty text, whereas an empty rule with one installment still
        // gives a line break.
        QCOMPARE(q(getResult("x", "13", {})), QString());
        QCOMPARE(int(resultLength("x", "13", {})), 0);
    }

    // An accepted amount lies strictly between -10^17 and 10^17 and has no non-zero digit below a
    // fen. The value column stays empty for refused input, where the amount must not change.
    void readsTheContractAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "1000" << int(AmountStatus::Ok) << "1000";
        QTest::newRow("two decimals") << "12.30" << int(AmountStatus::Ok) << "12.30";
        QTest::newRow("negative") << "-12.5" << int(AmountStatus::Ok) << "-12.5";
        QTest::newRow("exponent") << "1e3" << int(AmountStatus::Ok) << "1000";
        // Places beyond the fen are fine while they are zero: 1.00e-2 is 0.0100 and comes out as
        // 0.01.
        QTest::newRow("whole fen, more places") << "1.00e-2" << int(AmountStatus::Ok) << "0.01";
        QTest::newRow("zeros below fen") << "5.2300e0" << int(AmountStatus::Ok) << "5.23";
        QTest::newRow("largest") << "99999999999999999.99" << int(AmountStatus::Ok)
                                 << "99999999999999999.99";
        QTest::newRow("largest negative")
            << "-99999999999999999.99" << int(AmountStatus::Ok) << "-99999999999999999.99";
        QTest::newRow("10^17") << "100000000000000000" << int(AmountStatus::TooLarge) << "";
        QTest::newRow("-10^17") << "-1e17" << int(AmountStatus::TooLarge) << "";
        QTest::newRow("10^30") << "1e30" << int(AmountStatus::TooLarge) << "";
        QTest::newRow("below fen") << "1.234e0" << int(AmountStatus::BelowFen) << "";
        QTest::newRow("below fen small") << "1.23e-1" << int(AmountStatus::BelowFen) << "";
        QTest::newRow("lone point") << "." << int(AmountStatus::NotANumber) << "";
        QTest::newRow("sign") << "-" << int(AmountStatus::NotANumber) << "";
        QTest::newRow("sign point") << "+." << int(AmountStatus::NotANumber) << "";
        QTest::newRow("exponent mark") << "1e" << int(AmountStatus::NotANumber) << "";
        QTest::newRow("exponent alone") << "e5" << int(AmountStatus::NotANumber) << "";
        QTest::newRow("group separator") << "1,000" << int(AmountStatus::NotANumber) << "";
        QTest::newRow("decimal comma") << "12,5" << int(AmountStatus::NotANumber) << "";
        // A decimal128 holds 34 significant digits, so this number cannot be held exactly. That is
        // reported apart from TooLarge, which is for values that can be read but exceed the limit,
        // such as 1e30.
        QTest::newRow("40 digits")
            << "1234567890123456789012345678901234567890" << int(AmountStatus::OutOfRange) << "";
        QTest::newRow("huge exponent") << "1e999999" << int(AmountStatus::OutOfRange) << "";
        // Exact values written with more digits or a wider exponent than decimal128 has.
        QTest::newRow("37 digits times 10^-36")
            << "1000000000000000000000000000000000000e-36" << int(AmountStatus::Ok) << "1.00";
        QTest::newRow("36 zero decimals")
            << "1.000000000000000000000000000000000000" << int(AmountStatus::Ok) << "1.00";
        QTest::newRow("37 zero decimals")
            << "25." + QString(37, '0') << int(AmountStatus::Ok) << "25.00";
        QTest::newRow("zero, tiny exponent") << "0e-7000" << int(AmountStatus::Ok) << "0.00";
        QTest::newRow("exact but far too large") << "1e6112" << int(AmountStatus::TooLarge) << "";
        // The last 1 needs all 40 digits, so the text is refused as out of range and not as below
        // a fen; rounding it to 1.00 would hide the difference.
        QTest::newRow("a fen among 40 digits")
            << "1.000000000000000000000000000000000000001" << int(AmountStatus::OutOfRange) << "";
    }
    void readsTheContractAmount()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, value);
        // The -7 is a marker: after any status but Ok it must still be there, which proves that a
        // refused text leaves the caller's amount untouched.
        Decimal amount = Decimal::fromInt(-7);
        QCOMPARE(int(readContractAmount(u8(text), &amount)), status);
        QCOMPARE(q(amount.toString()), status == int(AmountStatus::Ok) ? value : QString("-7"));
    }

    // The field's validator follows the desktop's locale; the reader reads what it admits in
    // that locale's characters, and never reads a group separator as a decimal point.
    void readsTheAmountInTheFieldsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("value");
        const int ok = int(AmountStatus::Ok);
        const int nan = int(AmountStatus::NotANumber);
        QTest::newRow("C point") << "C"
                                 << "1000.5" << ok << "1000.5";
        QTest::newRow("C group") << "C"
                                 << "1,000" << nan << "";
        QTest::newRow("en_US point") << "en_US"
                                     << "1000.50" << ok << "1000.50";
        QTest::newRow("en_US group") << "en_US"
                                     << "1,000" << nan << "";
        QTest::newRow("zh_CN point") << "zh_CN"
                                     << "-12.5e1" << ok << "-125";
        QTest::newRow("zh_CN group") << "zh_CN"
                                     << "1,000.00" << nan << "";
        // Read with a decimal point this would be 1, a thousandth of what a German reader means,
        // so it has to be refused.
        QTest::newRow("de_DE thousand") << "de_DE"
                                        << "1.000" << nan << "";
        QTest::newRow("de_DE comma") << "de_DE"
                                     << "1000,5" << ok << "1000.5";
        QTest::newRow("de_DE both") << "de_DE"
                                    << "1.000,50" << nan << "";
        QTest::newRow("de_DE exponent") << "de_DE"
                                        << "-1,5E2" << ok << "-150";
        QTest::newRow("es_ES thousand") << "es_ES"
                                        << "2.500" << nan << "";
        QTest::newRow("id_ID comma") << "id_ID"
                                     << "0,05" << ok << "0.05";
        QTest::newRow("vi_VN thousand") << "vi_VN"
                                        << "10.000" << nan << "";
        QTest::newRow("fr_FR blank group") << "fr_FR"
                                           << "1 000" << nan << "";
        QTest::newRow("fr_FR comma") << "fr_FR"
                                     << "12,30" << ok << "12.30";
        // The point is neither decimal nor group separator here, and it is still not accepted in
        // place of the comma.
        QTest::newRow("fr_FR point is no decimal") << "fr_FR"
                                                   << "12.30" << nan << "";
        QTest::newRow("de_CH apostrophe") << "de_CH" << QString::fromUtf8("1’000") << nan << "";
        // Arabic-Indic digits with the Arabic decimal separator; the value comes out in ASCII
        // digits.
        QTest::newRow("ar_EG digits") << "ar_EG" << QString::fromUtf8("١٢٣٫٤٥") << ok << "123.45";
        // The exponent mark is the Cyrillic letter that looks like a Latin e; the next row has its
        // capital form.
        QTest::newRow("uk_UA exponent") << "uk_UA" << QString::fromUtf8("1,5е3") << ok << "1500";
        QTest::newRow("uk_UA upper-case exponent")
            << "uk_UA" << QString::fromUtf8("1Е3") << ok << "1000";
    }
    void readsTheAmountInTheFieldsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, value);
        Decimal amount = Decimal::fromInt(-7);
        // The third argument carries the conventions of the row's locale; the test without it
        // relies on the default.
        QCOMPARE(int(readContractAmount(u8(text), &amount, numberLocale(QLocale(locale)))), status);
        QCOMPARE(q(amount.toString()), status == int(AmountStatus::Ok) ? value : QString("-7"));
    }
};

// Supplies main() and runs the slots. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestSchedule)
#include "test_schedule.moc"
