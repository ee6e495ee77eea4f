// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "core_text.h"
#include "decimal.h"

#include <QTest>

namespace {

// Reads a literal for the tests below, signs and exponents included, since it asks for Scientific
// notation. A text that does not read ends the whole run through qFatal, because a value silently
// replaced by zero would make a later comparison fail, or pass, for the wrong reason.
Decimal d(const char *text)
{
    const std::optional<Decimal> v = Decimal::fromText(u8(text), Decimal::Notation::Scientific);
    if (!v)
        qFatal("test value %s does not read", text);
    return *v;
}

} // namespace

// Test data columns carry their values by meta-type, so addColumn and QFETCH in
// refusesIncompleteText need both enums declared. The declarations must stand at global scope and
// before that first use.
Q_DECLARE_METATYPE(Decimal::Notation)
Q_DECLARE_METATYPE(Decimal::ReadStatus)

class TestDecimal : public QObject
{
    Q_OBJECT
private slots:
    // Texts with neither sign nor exponent, which both notations must read alike. The scale is the
    // count of digits written after the point, and toString must give them all back: "30.50" has
    // scale 2 and shows as "30.50", although its value equals 30.5.
    void readsAndShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("scale");
        QTest::newRow("whole") << "30"
                               << "30" << 0;
        QTest::newRow("one place") << "30.5"
                                   << "30.5" << 1;
        QTest::newRow("trailing zero kept") << "30.50"
                                            << "30.50" << 2;
        QTest::newRow("leading point") << ".5"
                                       << "0.5" << 1;
        // A point with no digits after it adds nothing to the scale, so the shown form drops it.
        QTest::newRow("trailing point") << "5."
                                        << "5" << 0;
        QTest::newRow("leading zero") << "05"
                                      << "5" << 0;
        QTest::newRow("hundred") << "100"
                                 << "100" << 0;
        QTest::newRow("zero with places") << "0.00"
                                          << "0.00" << 2;
        QTest::newRow("zero point zero") << "0.0"
                                         << "0.0" << 1;
        QTest::newRow("small") << ".05"
                               << "0.05" << 2;
        // Leading zeros go and trailing ones stay: of "000.010" the three decimals remain, with a
        // single zero before the point.
        QTest::newRow("many zeros") << "000.010"
                                    << "0.010" << 3;
    }
    void readsAndShows()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QFETCH(int, scale);
        // Run under both notations, so a change to how one of them reads cannot shift the plain
        // texts unnoticed.
        for (auto notation : {Decimal::Notation::Plain, Decimal::Notation::Scientific}) {
            const std::optional<Decimal> v = Decimal::fromText(u8(text), notation);
            // QVERIFY returns from the test when it fails, so the empty optional is not
            // dereferenced in the lines after it.
            QVERIFY(v);
            QCOMPARE(q(v->toString()), form);
            QCOMPARE(v->scale(), scale);
        }
    }

    // The scale here is the number of decimals written minus the exponent, and it may be negative.
    // "1.00e-2" has 2 decimals and exponent -2, so scale 4 and the form "0.0100"; "2.5e+1" has 1 -
    // 1 = 0 and shows as "25".
    void readsScientific_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("scale");
        QTest::newRow("negative") << "-12.5"
                                  << "-12.5" << 1;
        QTest::newRow("plus sign") << "+7"
                                   << "7" << 0;
        // No decimals and exponent 3 give scale -3. The shown form writes the zeros out instead of
        // an exponent, while the scale still tells this value from a typed "1000", whose scale is
        // 0.
        QTest::newRow("exponent") << "1e3"
                                  << "1000" << -3;
        QTest::newRow("upper E") << "1E3"
                                 << "1000" << -3;
        QTest::newRow("negative exponent") << "1.00e-2"
                                           << "0.0100" << 4;
        QTest::newRow("plus exponent") << "2.5e+1"
                                       << "25" << 0;
        QTest::newRow("exponent after point") << "5.e1"
                                              << "50" << -1;
        QTest::newRow("point exponent") << ".5e1"
                                        << "5" << 0;
        // The sign of a zero is dropped when shown; its decimals are not, as the next row checks.
        QTest::newRow("negative zero shows no sign") << "-0"
                                                     << "0" << 0;
        QTest::newRow("negative zero with places") << "-0.00"
                                                   << "0.00" << 2;
        QTest::newRow("34 digits") << "1234567890123456789012345678901234"
                                   << "1234567890123456789012345678901234" << 0;
        // 40 digits are written, but the 6 leading zeros do not use up any of the 34 that can be
        // held.
        QTest::newRow("leading zeros do not count") << "0000001234567890123456789012345678901234"
                                                    << "1234567890123456789012345678901234" << 0;
        // Written with more digits or a wider exponent than decimal128 has, but held exactly:
        // trailing zeros give way, and a zero takes the nearest exponent there is.
        QTest::newRow("37 digits, one significant") << "1000000000000000000000000000000000000e-36"
                                                    << "1.000000000000000000000000000000000" << 33;
        // The text has 37 digits. Three of the trailing zeros are dropped to reach 34, which
        // leaves one digit before the point and 33 after it.
        QTest::newRow("36 zero decimals") << "1.000000000000000000000000000000000000"
                                          << "1.000000000000000000000000000000000" << 33;
        // The two digits of 25 count towards the 34 as well, so only 32 of the 37 zeros remain.
        QTest::newRow("37 zero decimals")
            << "25." + QString(37, '0') << "25." + QString(32, '0') << 32;
        // For a zero the exponent can be moved without changing the value, so -7000 becomes -6176,
        // the smallest exponent held, and the shown form has 6176 decimals.
        QTest::newRow("zero, tiny exponent") << "0e-7000"
                                             << "0." + QString(6176, '0') << 6176;
        // The exponent is brought down to 6111, hence scale -6111, yet a zero is shown as a bare
        // "0" with no run of zeros behind it.
        QTest::newRow("zero, huge exponent") << "-0e99999"
                                             << "0" << -6111;
        // 6112 is one above the largest exponent. The coefficient takes up the difference: 1 with
        // exponent 6112 is held as 10 with exponent 6111.
        QTest::newRow("large exponent, room in the digits") << "1e6112"
                                                            << "1" + QString(6112, '0') << -6111;
        // Neither the digit count nor the exponent is in range alone, but together they make
        // exactly 1. A reader that judged either one before combining them would refuse this text.
        QTest::newRow("a million trailing zeros") << "1" + QString(1000000, '0') + "e-1000000"
                                                  << "1." + QString(33, '0') << 33;
    }
    void readsScientific()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QFETCH(int, scale);
        const std::optional<Decimal> v = Decimal::fromText(u8(text), Decimal::Notation::Scientific);
        QVERIFY(v);
        QCOMPARE(q(v->toString()), form);
        QCOMPARE(v->scale(), scale);
    }

    // Incomplete stands for a text that does not have the form of a number in the given notation.
    // OutOfRange stands for one that has the form but cannot be held exactly, so digits are never
    // rounded away on reading.
    void refusesIncompleteText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decimal::Notation>("notation");
        QTest::addColumn<Decimal::ReadStatus>("status");
        const auto plain = Decimal::Notation::Plain;
        const auto sci = Decimal::Notation::Scientific;
        const auto incomplete = Decimal::ReadStatus::Incomplete;
        const auto outOfRange = Decimal::ReadStatus::OutOfRange;
        QTest::newRow("empty") << "" << plain << incomplete;
        QTest::newRow("empty sci") << "" << sci << incomplete;
        QTest::newRow("lone point") << "." << plain << incomplete;
        QTest::newRow("lone point sci") << "." << sci << incomplete;
        QTest::newRow("sign alone") << "-" << sci << incomplete;
        QTest::newRow("plus alone") << "+" << sci << incomplete;
        QTest::newRow("sign and point") << "-." << sci << incomplete;
        QTest::newRow("exponent without digits") << "1e" << sci << incomplete;
        QTest::newRow("exponent sign without digits") << "1e-" << sci << incomplete;
        QTest::newRow("exponent without mantissa") << "e5" << sci << incomplete;
        QTest::newRow("point then exponent") << ".e5" << sci << incomplete;
        // A comma is neither skipped nor taken as a decimal point: "1,000" must not become 1000 or
        // 1.
        QTest::newRow("group separator") << "1,000" << sci << incomplete;
        QTest::newRow("decimal comma") << "1,5" << sci << incomplete;
        QTest::newRow("two points") << "1.2.3" << sci << incomplete;
        QTest::newRow("space") << " 5" << sci << incomplete;
        QTest::newRow("trailing space") << "5 " << plain << incomplete;
        // The sign and the exponent in the next row are refused because of the notation alone;
        // "-12.5" and "1e3" read well in readsScientific.
        QTest::newRow("sign in plain") << "-5" << plain << incomplete;
        QTest::newRow("exponent in plain") << "1e3" << plain << incomplete;
        QTest::newRow("full-width digit") << QString::fromUtf8("５") << plain << incomplete;
        // The 35th digit is a 5, so dropping it would change the value.
        QTest::newRow("35 digits") << "12345678901234567890123456789012345" << sci << outOfRange;
        // 36 digits are written. Giving up the single trailing zero leaves 35, still one more than
        // fit.
        QTest::newRow("one trailing zero is not enough")
            << "123456789012345678901234567890123450" << sci << outOfRange;
        QTest::newRow("35 digits before the zeros")
            << "1.2345678901234567890123456789012345000" << sci << outOfRange;
        // The largest exponent with the most digits is a 34-digit coefficient times 10^6111, which
        // reaches 10^6144 but not 10^6145.
        QTest::newRow("beyond the largest") << "1e6145" << sci << outOfRange;
        // The exponent itself is too big for a 64-bit integer, so it must be caught as out of
        // range and must not wrap round to a small number.
        QTest::newRow("huge exponent") << "1e99999999999999999999" << sci << outOfRange;
        // Unlike "0e-7000", this has a digit other than zero, which would be lost if the exponent
        // were moved to -6176.
        QTest::newRow("tiny exponent") << "1e-7000" << sci << outOfRange;
    }
    void refusesIncompleteText()
    {
        QFETCH(QString, text);
        QFETCH(Decimal::Notation, notation);
        QFETCH(Decimal::ReadStatus, status);
        // The starting value 7 is there to be seen afterwards: a failed read that cleared or half
        // filled its output would change it.
        Decimal out = Decimal::fromInt(7);
        QCOMPARE(Decimal::read(u8(text), notation, &out), status);
        QCOMPARE(q(out.toString()), QString("7")); // left alone
        QVERIFY(!Decimal::fromText(u8(text), notation));
    }

    // The arithmetic runs while the rows are built, so each row carries a finished text and the
    // test itself only compares. The pointer from c_str() is valid until the end of its statement,
    // and the row has made its own QString by then.
    void arithmeticKeepsScale_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sum takes larger scale")
            << (d("30") + d("30.5")).toString().c_str() << "60.5";
        QTest::newRow("difference takes larger scale")
            << (d("100") - d("30") - d("30") - d("30.5")).toString().c_str() << "9.5";
        // The result is zero, but it keeps the 2 decimals of 300.00.
        QTest::newRow("difference to zero keeps scale")
            << (d("300.00") - d("300")).toString().c_str() << "0.00";
        QTest::newRow("product adds scales")
            << (d("1.5") * d("2.25")).toString().c_str() << "3.375";
        QTest::newRow("exact division by 100")
            << (d("1000") * d("30")).dividedBy(d("100")).toString().c_str() << "300";
        // The product 333.30 has scale 2. Divided by 100 it is 3.3330, and an exact quotient drops
        // the trailing zero, so division does not carry a scale over as the other operations do.
        QTest::newRow("division by 100 gains places")
            << (d("10") * d("33.33")).dividedBy(d("100")).toString().c_str() << "3.333";
        // The zero before the point is not significant, so 28 threes follow it.
        QTest::newRow("28 significant digits")
            << d("1").dividedBy(d("3")).toString().c_str() << "0.3333333333333333333333333333";
        QTest::newRow("28 digits rounds up")
            << d("2").dividedBy(d("3")).toString().c_str() << "0.6666666666666666666666666667";
        QTest::newRow("tax quotient") << d("300.00").dividedBy(d("113")).toString().c_str()
                                      << "2.654867256637168141592920354";
        // 15 digits before the point leave 13 after it: the limit counts significant digits, not
        // decimals.
        QTest::newRow("large quotient keeps 28 digits")
            << d("99999999999999999.99").dividedBy(d("113")).toString().c_str()
            << "884955752212389.3804424778761";
        QTest::newRow("negative product") << (d("-12.5") * d("30")).toString().c_str() << "-375.0";
        // Scales -3 and 0 add up to -3, and the shown form still writes all the zeros out.
        QTest::newRow("exponent value times rate")
            << (d("1e3") * d("30")).toString().c_str() << "30000";
    }
    void arithmeticKeepsScale()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    // Quotients are cut to 28 digits with ties going to the even neighbour, unlike roundedToFen,
    // where a tie goes away from zero. Dividing by 1 leaves the value alone and so shows the
    // rounding by itself.
    void divisionTiesGoToEven()
    {
        // 29 significant digits that end in 5 exactly: a tie at the 28th digit.
        const Decimal odd = d("1000000000000000000000000001.5");
        // The last kept digit is 2, already even, so the tie goes down. Rounding half up would end
        // in 3, while the odd value above would end in 2 under either rule; this is the value that
        // tells them apart.
        const Decimal even = d("1000000000000000000000000002.5");
        QCOMPARE(q(odd.dividedBy(d("1")).toString()), QString("1000000000000000000000000002"));
        QCOMPARE(q(even.dividedBy(d("1")).toString()), QString("1000000000000000000000000002"));
        // Just above the tie, beyond 34 digits: the sticky part must still round up.
        const Decimal above = d("2000000000000000000000000005").dividedBy(d("2"));
        // The exact quotient ends in 2.5, so it stays on the even 2.
        QCOMPARE(q(above.toString()), QString("1000000000000000000000000002"));
        const Decimal third = d("3000000000000000000000000001").dividedBy(d("3"));
        // The exact quotient ends in 0.333..., below the tie, so it goes down.
        QCOMPARE(q(third.toString()), QString("1000000000000000000000000000"));
    }

    // Rounding to two decimals, with a tie going away from zero for either sign. The result has
    // scale 2 whatever the scale before, so whole numbers gain zeros.
    void roundsHalfUpToFen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("tie goes up") << "0.015"
                                     << "0.02";
        QTest::newRow("tie goes away from zero") << "-0.015"
                                                 << "-0.02";
        QTest::newRow("below tie") << "0.0149999"
                                   << "0.01";
        // Ties to even would give 0.02 here, so this row separates the rule from that of division.
        QTest::newRow("even tie still up") << "0.025"
                                           << "0.03";
        QTest::newRow("whole gains places") << "300"
                                            << "300.00";
        QTest::newRow("negative exponent scale") << "1e3"
                                                 << "1000.00";
        QTest::newRow("one place") << "39.5"
                                   << "39.50";
        // The amount rounds to zero and must not leave a minus sign behind.
        QTest::newRow("negative zero") << "-0.001"
                                       << "0.00";
    }
    void roundsHalfUpToFen()
    {
        QFETCH(QString, text);
        QFETCH(QString, rounded);
        const Decimal r = d(text.toLatin1().constData()).roundedToFen();
        QCOMPARE(q(r.toString()), rounded);
        QCOMPARE(r.scale(), 2);
    }

    // Equality and order go by value and ignore the scale, so 30.0 equals 30. Code that needs the
    // written form has to compare toString or scale instead.
    void comparesByValue()
    {
        QVERIFY(d("30.0") == d("30"));
        // The sum is exactly 100.00; binary floating point could not be relied on for this.
        QVERIFY(d("33.33") + d("33.33") + d("33.34") == d("100"));
        QVERIFY(d("-0") == d("0"));
        QVERIFY(d("99.99") < d("100"));
        QVERIFY(d("100.01") > d("100"));
        QVERIFY(d("-1") < d("0"));
        QVERIFY(d("1e3") == d("1000.00"));
        QVERIFY(d("0.01") != d("0.010000001"));
        // The value is held with scale 4, as 0.0100, but it is still one whole fen: the question
        // is answered by value, not by counting decimals.
        QVERIFY(d("1.00e-2").isWholeFen());
        QVERIFY(!d("1.234").isWholeFen());
        // A zero is not negative, even when it was typed with a minus sign.
        QVERIFY(!d("-0.00").isNegative());
        QVERIFY(d("-0.01").isNegative());
        QVERIFY(d("-0.00").isZero());
        QCOMPARE(q(d("-5.50").abs().toString()), QString("5.50"));
    }
};

// The .moc file must be included after the class, because a Q_OBJECT class declared in a .cpp file
// has its meta-object code only there.
QTEST_MAIN(TestDecimal)
#include "test_decimal.moc"
