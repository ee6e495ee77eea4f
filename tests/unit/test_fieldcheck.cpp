// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// What the core says the number fields admit, and whether it says a result shows as markup,
// held equal to what the toolkit's own validators and text panes decide: over every text up to
// a few characters long from the characters that matter, and over a random sample of longer
// ones, in every locale of the toolkit's that writes numbers with characters of its own.

#include "CoreBridge.h"
#include "PatternValidator.h"
#include "core_text.h"
#include "fieldcheck.h"
#include "richtext.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTextDocument>

#include <functional>

namespace {

// Names a state for the failure list. The results are string literals, so the pointers stay valid
// however long they are kept.
const char *nameOf(QValidator::State s)
{
    switch (s) {
    case QValidator::Invalid:
        return "Invalid";
    case QValidator::Intermediate:
        return "Intermediate";
    case QValidator::Acceptable:
        return "Acceptable";
    }
    return "?";
}

// Translates by name, so nothing depends on the two enums numbering their states alike. Acceptable
// leaves the switch for the last return, which gives every path a result.
QValidator::State stateOf(Validity v)
{
    switch (v) {
    case Validity::Invalid:
        return QValidator::Invalid;
    case Validity::Intermediate:
        return QValidator::Intermediate;
    case Validity::Acceptable:
        break;
    }
    return QValidator::Acceptable;
}

// Every text of 0 to maxLength pieces, each piece one of the given ones.
void everyText(const QStringList &pieces, int maxLength,
               const std::function<void(const QString &)> &f)
{
    // One index into pieces for each position, counted up like the wheels of an odometer. With two
    // pieces and length 2 the order is 00, 01, 10, 11. The list of pieces must not be empty when
    // maxLength is above 0, since index 0 is used at once.
    QVector<int> at;
    for (int length = 0; length <= maxLength; ++length) {
        // fill also resizes, so each round starts with exactly length zeros. At length 0 the text
        // is empty, f is called once, and the loop ends.
        at.fill(0, length);
        for (;;) {
            QString text;
            for (int k : at)
                text += pieces[k];
            f(text);
            int k = length - 1;
            // The last position moves first. One that reaches the end goes back to 0 and passes
            // the step on to its left neighbour; when k falls below 0, every position has wrapped
            // and this length is done.
            while (k >= 0 && ++at[k] == pieces.size())
                at[k--] = 0;
            if (k < 0)
                break;
        }
    }
}

// Builds texts of minLength to maxLength pieces, which may be more characters, as a piece can be a
// whole tag. The fixed seed gives the same texts on every run, so a difference found once can be
// found again.
void sampleTexts(const QStringList &pieces, int count, int minLength, int maxLength, quint32 seed,
                 const std::function<void(const QString &)> &f)
{
    QRandomGenerator rng(seed);
    for (int i = 0; i < count; ++i) {
        QString text;
        // The upper bound of bounded() is exclusive, hence the + 1.
        const int length = rng.bounded(minLength, maxLength + 1);
        for (int k = 0; k < length; ++k)
            text += pieces[rng.bounded(pieces.size())];
        f(text);
    }
}

// Counts the texts compared and keeps the first few that differ.
struct Differences
{
    // The caller raises this once for each text, equal or not; add() is called only for
    // differences and does not touch it.
    int compared = 0;
    QStringList found;
    void add(const QString &text, const char *toolkit, const char *core)
    {
        // Entries 1 to 12 are kept in full, the 13th is "..." and later ones are dropped, so a
        // broken rule does not produce a report of many thousand lines. The list is empty exactly
        // when nothing differed.
        if (found.size() < 12)
            found << QStringLiteral("'%1': toolkit %2, core %3").arg(text, toolkit, core);
        else if (found.size() == 12)
            found << QStringLiteral("...");
    }
};

// The characters of numbers that matter, in the locale's own writing and the others'.
const QStringList kAmountPieces = {"0",
                                   "1",
                                   "5",
                                   ".",
                                   ",",
                                   "+",
                                   "-",
                                   "e",
                                   "E",
                                   " ",
                                   QString::fromUtf8("１"),
                                   QString::fromUtf8("\u00a0")};
// The digits 0 and 1 can build "100", the one whole number the field accepts; 9 stands for the
// digits that cannot. The full-width one checks that only ASCII digits count.
const QStringList kPercentPieces = {
    "0", "1", "9", ".", ",", "-", "e", " ", QString::fromUtf8("１")};

// What a locale writes numbers with: the characters a NumberLocale holds.
QString numberCharacters(const QLocale &l)
{
    // The string serves as a key: two locales with the same key write numbers alike, and testing
    // one of them is enough. It starts from a QString so that + joins characters and does not add
    // them.
    return QString(l.decimalPoint()) + l.groupSeparator() + l.exponential() + l.positiveSign() +
           l.negativeSign() + l.zeroDigit();
}

} // namespace

// The program ships with Qt 5.15, whose double validator and locale data the core follows; Qt
// 6 judges some texts otherwise (a lone exponent mark, a point after it) and gives zh_CN an
// upper-case exponent mark, so its suite leaves those comparisons out.
#define SKIP_UNLESS_QT5()                                                                          \
    do {                                                                                           \
        if (QT_VERSION_MAJOR != 5)                                                                 \
            QSKIP("the core follows Qt 5.15's QDoubleValidator and locale data, which the "        \
                  "program ships with; Qt 6's differ");                                            \
    } while (false)

// Each test gives the same text to the toolkit and to the core and collects where the two answers
// part. That shows agreement only, so some tests also check fixed answers, which would catch both
// sides changing together.
class TestFieldCheck : public QObject
{
    Q_OBJECT

    void compareAmounts(const QString &localeName, const QStringList &texts, Differences &diff)
    {
        // The validator keeps its default range and scientific notation, so besides the form of
        // the text only the limit of 2 decimals is in play. The core gets the characters of the
        // same locale.
        const QLocale locale(localeName);
        QDoubleValidator validator;
        validator.setDecimals(2);
        validator.setLocale(locale);
        const NumberLocale chars = numberLocale(locale);
        // validate() takes its text by reference and may change it, so it works on the loop's
        // copy, while shown keeps the original for the core and for the report.
        for (QString text : texts) {
            const QString shown = text;
            int pos = 0;
            const QValidator::State toolkit = validator.validate(text, pos);
            const QValidator::State core = stateOf(checkAmountText(u8(shown), chars));
            ++diff.compared;
            if (toolkit != core)
                diff.add(shown, nameOf(toolkit), nameOf(core));
        }
    }

private slots:
    // The C, zh_CN and de_DE locales, and one of each other set of number characters that
    // the toolkit's locales hold (Arabic and Indic digits, a Cyrillic exponent mark, a
    // narrow no-break space or an apostrophe between digit groups, a minus sign ...), each
    // with its own characters among the pieces.
    void amountFieldAsItsValidator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("longest"); // every text up to this many pieces
        QTest::newRow("C") << "C" << 5;
        QTest::newRow("zh_CN") << "zh_CN" << 5;
        QTest::newRow("de_DE") << "de_DE" << 5;
        // Starts with the keys of the three locales named above, so that the loop below does not
        // run them a second time at the smaller depth.
        QSet<QString> seen;
        for (const char *name : {"C", "zh_CN", "de_DE"})
            seen << numberCharacters(QLocale(QString::fromLatin1(name)));
        const QList<QLocale> all =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
        for (const QLocale &locale : all) {
            const QString chars = numberCharacters(locale);
            // Most locales share their characters with one seen earlier; only the first with a
            // given set gets a row.
            if (seen.contains(chars))
                continue;
            seen << chars;
            // Depth 4, not 5: each further piece multiplies the number of texts by the number of
            // pieces. With the 12 common pieces alone, length 5 adds 12^5 = 248,832 texts.
            QTest::newRow(qPrintable(locale.name())) << locale.name() << 4;
        }
        // Without this, a toolkit built with few locales would pass while testing next to nothing.
        QVERIFY(seen.size() >= 18);
    }
    void amountFieldAsItsValidator()
    {
        // The skip is a macro because QSKIP returns from the function it stands in; inside a
        // helper function it would leave only the helper, and the test would go on.
        SKIP_UNLESS_QT5();
        QFETCH(QString, locale);
        QFETCH(int, longest);
        const QLocale l(locale);
        QStringList pieces = kAmountPieces;
        QString seven = QString(l.zeroDigit());
        // Unicode keeps the ten digits of a script in a row, so the zero plus 7 is that script's
        // seven: U+0660 becomes U+0667. This gives a second digit besides zero in the locale's own
        // writing.
        seven.back() = QChar(seven.back().unicode() + 7);
        for (const QString &own :
             {QString(l.zeroDigit()), seven, QString(l.decimalPoint()), QString(l.groupSeparator()),
              QString(l.exponential()), QString(l.exponential()).toUpper(),
              QString(l.positiveSign()), QString(l.negativeSign())}) {
            // In the C locale the point, the comma and the zero are in the list already. A
            // repeated piece would add no new text but would multiply the work at every length.
            if (!pieces.contains(own))
                pieces << own;
        }
        QStringList texts;
        const auto keep = [&](const QString &t) { texts << t; };
        everyText(pieces, longest, keep);
        // Goes beyond the exhaustive depth, up to 12 pieces, where combinations such as a group,
        // decimals and an exponent have room to occur in one text.
        sampleTexts(pieces, 20000, 5, 12, 20261218, keep);
        // The edges of a binary64 number, where reading stops being a number.
        texts << "1.7976931348623157e308"
              << "1.7976931348623158e308"
              << "1.797693134862315807937289714053e308"
              << "1.797693134862315807937289714054e308"
              << "1e308"
              << "1e309"
              << "-1e309"
              << "2.4703282292062327e-324"
              << "2.4703282292062328e-324"
              << "5e-324"
              << "1e-400"
              << "0e-400"
              << "0.00e-99999"
              << "1e99999999999999999999";
        Differences diff;
        compareAmounts(locale, texts, diff);
        QVERIFY2(diff.found.isEmpty(), qPrintable(diff.found.join('\n')));
        // The sample alone adds exactly 20000, so a larger count proves that the other texts were
        // compared too.
        QVERIFY(diff.compared > 20000);
    }

    // The texts of the desktop's own table of typed edits, where the toolkit and the core
    // must both refuse or keep.
    void amountsAtTheirLimits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Passed as an int, because no meta-type is declared here for Validity.
        QTest::addColumn<int>("validity");
        const int invalid = int(Validity::Invalid), intermediate = int(Validity::Intermediate),
                  acceptable = int(Validity::Acceptable);
        QTest::newRow("letters") << "C"
                                 << "abc" << invalid;
        // Invalid, not Intermediate: no further typing can turn a third decimal into an allowed
        // amount, so the keystroke is refused.
        QTest::newRow("third decimal") << "C"
                                       << "1.234" << invalid;
        QTest::newRow("exponent") << "C"
                                  << "1e3" << acceptable;
        QTest::newRow("negative") << "C"
                                  << "-12.5" << acceptable;
        QTest::newRow("group separator") << "C"
                                         << "1,000" << acceptable;
        // One more digit would complete the group of three, so the text is kept as unfinished.
        QTest::newRow("misplaced group") << "C"
                                         << "1,00" << intermediate;
        QTest::newRow("lone point") << "C"
                                    << "." << intermediate;
        QTest::newRow("zh_CN exponent") << "zh_CN"
                                        << "1e3" << acceptable;
        QTest::newRow("zh_CN upper-case exponent") << "zh_CN"
                                                   << "1E3" << acceptable;
        QTest::newRow("zh_CN group") << "zh_CN"
                                     << "1,000.5" << acceptable;
        QTest::newRow("de_DE comma") << "de_DE"
                                     << "12,5" << acceptable;
        // In German writing the point separates groups, so this is one thousand and not a number
        // with three decimals.
        QTest::newRow("de_DE point is a group") << "de_DE"
                                                << "1.000" << acceptable;
        // The exponent mark is the Cyrillic letter that looks like a Latin e. The row "uk_UA Latin
        // exponent" shows that the Latin letter is refused in this locale.
        QTest::newRow("uk_UA exponent") << "uk_UA" << QString::fromUtf8("1е3") << acceptable;
        QTest::newRow("uk_UA upper-case exponent")
            << "uk_UA" << QString::fromUtf8("1Е3") << acceptable;
        QTest::newRow("uk_UA Latin exponent") << "uk_UA"
                                              << "1e3" << invalid;
        // A number too large for a double is unfinished and not invalid, so the field keeps the
        // text but does not accept it as an amount. The next row holds a number too small to the
        // same answer.
        QTest::newRow("overflow") << "C"
                                  << "1e400" << intermediate;
        QTest::newRow("underflow") << "C"
                                   << "1e-400" << intermediate;
    }
    void amountsAtTheirLimits()
    {
        SKIP_UNLESS_QT5();
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, validity);
        // Fixes the core's answer to the table first; the comparison below then ties the toolkit
        // to the same text, so neither can drift alone or together with the other.
        QCOMPARE(int(checkAmountText(u8(text), numberLocale(QLocale(locale)))), validity);
        Differences diff;
        compareAmounts(locale, {text}, diff);
        QVERIFY2(diff.found.isEmpty(), qPrintable(diff.found.join('\n')));
    }

    // The page reads numbers as zh_CN writes them, with the core's own account of its characters.
    void pageLocaleIsTheToolkitsZhCN()
    {
        SKIP_UNLESS_QT5();
        const NumberLocale toolkit = numberLocale(QLocale(QStringLiteral("zh_CN")));
        const NumberLocale core = NumberLocale::zhCN();
        // Compared as numbers, so that a failure prints the two code points, even for characters
        // that look alike or cannot be seen.
        QCOMPARE(uint(core.decimalPoint), uint(toolkit.decimalPoint));
        QCOMPARE(uint(core.groupSeparator), uint(toolkit.groupSeparator));
        QCOMPARE(uint(core.exponential), uint(toolkit.exponential));
        QCOMPARE(uint(core.positiveSign), uint(toolkit.positiveSign));
        QCOMPARE(uint(core.negativeSign), uint(toolkit.negativeSign));
        QCOMPARE(uint(core.zeroDigit), uint(toolkit.zeroDigit));
    }

    // The pattern accepts "100", or up to two digits followed by a point and one or two decimals.
    // So "30.5" and ".5" are complete, while "30" still waits for its point.
    void percentageFieldsAsTheirValidator()
    {
        PatternValidator *validator =
            newPatternValidator(QStringLiteral("100|([0-9]{0,2}[\\.][0-9]{1,2})"), this);
        QStringList texts;
        const auto keep = [&](const QString &t) { texts << t; };
        // Nine pieces up to length 5 make 1 + 9 + 81 + 729 + 6561 + 59049 = 66,430 texts.
        everyText(kPercentPieces, 5, keep);
        sampleTexts(kPercentPieces, 5000, 6, 10, 20261219, keep);
        Differences diff;
        for (QString text : texts) {
            const QString shown = text;
            int pos = 0;
            const QValidator::State toolkit = validator->validate(text, pos);
            const QValidator::State core = stateOf(checkPercentageText(u8(shown)));
            ++diff.compared;
            if (toolkit != core)
                diff.add(shown, nameOf(toolkit), nameOf(core));
        }
        QVERIFY2(diff.found.isEmpty(), qPrintable(diff.found.join('\n')));
        // These four answers are fixed by hand and hold apart from the comparison. "100" stands
        // alone in the pattern, so a point after it is already too much.
        QCOMPARE(int(checkPercentageText("100")), int(Validity::Acceptable));
        QCOMPARE(int(checkPercentageText("100.")), int(Validity::Invalid));
        QCOMPARE(int(checkPercentageText("30")), int(Validity::Intermediate));
        QCOMPARE(int(checkPercentageText("9.999")), int(Validity::Invalid));
    }

    // Both sides must give the same yes or no to whether a text would be shown as markup. If they
    // differed, the same result could appear formatted in one place and with its tags visible in
    // another.
    void markupAsTheToolkitDecides()
    {
        const QStringList pieces = {"<", ">", "/", "b", "r", "p", "x", "!", " ", "\n", "&"};
        QStringList texts;
        const auto keep = [&](const QString &t) { texts << t; };
        // Eleven pieces up to length 5 make 177,156 texts, enough to cover each short tag, closed
        // or not, with a break or a space at any position.
        everyText(pieces, 5, keep);
        // Whole tags and declarations, which the single characters above cannot reach in five
        // steps. Among them are spaces outside ASCII, and letters with unusual lower-case forms:
        // U+212A lowers to a plain k, which matters wherever tag names are compared without regard
        // to case.
        const QStringList tokens = {"<",
                                    ">",
                                    "/",
                                    "b",
                                    "<b>",
                                    "<br/>",
                                    "<table>",
                                    "<TABLE border=1>",
                                    "<p",
                                    "<x>",
                                    "<!doctype html>",
                                    "<!DOC",
                                    "<?xml version=\"1.0\"?>",
                                    "?>",
                                    "&lt;",
                                    "&",
                                    "lt;",
                                    " ",
                                    "\t",
                                    "\n",
                                    QString::fromUtf8("\u3000"),
                                    QString::fromUtf8("\u00a0"),
                                    QString::fromUtf8("中"),
                                    QString::fromUtf8("\u212a"),
                                    QString::fromUtf8("\u0130"),
                                    QString::fromUtf8("é"),
                                    QString::fromUtf8("😀"),
                                    "1",
                                    "$rate",
                                    "<img src=x>",
                                    "<script>",
                                    "</b>",
                                    "<!-- x -->",
                                    "<kbd>",
                                    "<h1>",
                                    "<qt>"};
        sampleTexts(tokens, 20000, 1, 8, 20261220, keep);
        Differences diff;
        for (const QString &text : texts) {
            // The qualified name is the toolkit's function, the bare one in the next line the
            // core's. Dropping the qualifier would compare the core with itself.
            const bool toolkit = Qt::mightBeRichText(text);
            const bool core = mightBeRichText(u8(text));
            ++diff.compared;
            if (toolkit != core)
                diff.add(text, toolkit ? "markup" : "plain", core ? "markup" : "plain");
        }
        QVERIFY2(diff.found.isEmpty(), qPrintable(diff.found.join('\n')));
        QVERIFY(mightBeRichText("<b>付款</b>\n"));
        // The tag stands after a line break, and only the text before the first break decides, so
        // the whole counts as plain.
        QVERIFY(!mightBeRichText("付款比例：30%\n<b>x</b>"));
    }
};

// Validators, locales and the markup check need no windows, so this suite runs without a GUI
// application object.
QTEST_GUILESS_MAIN(TestFieldCheck)
#include "test_fieldcheck.moc"
