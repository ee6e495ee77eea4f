#include "MyApp.h"
#include "PageLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <memory>

// The window arranged as a page arranges it, at a phone's and a monitor's size: where each
// widget stands, in the window's coordinates.
class TestPageLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<MyApp> app;
    PageLayout *layout = nullptr;

    template <typename T = QWidget> T *child(const QString &name) const
    {
        T *w = app->findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    QRect at(const QString &name) const { return at(child(name)); }
    QRect at(const QWidget *w) const { return QRect(w->mapTo(app.get(), QPoint(0, 0)), w->size()); }
    QScrollArea *area() const { return qobject_cast<QScrollArea *>(app->centralWidget()); }
    QRect viewport() const { return at(area()->viewport()); }
    QString ratioField(int n) const { return QStringLiteral("lineEdit_%1").arg(n); }

    // The grid laid out, and the scroll area sized to it (a turn of the event loop more).
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void sizeTo(int width, int height)
    {
        app->resize(width, height);
        settle();
    }
    // The window's widgets by name with their places: what a turn of the page must give back.
    QString places() const
    {
        QStringList all;
        for (const QWidget *w : app->findChildren<QWidget *>()) {
            if (!w->objectName().startsWith(QLatin1String("lineEdit")) &&
                !w->objectName().startsWith(QLatin1String("pushButton")) &&
                w->objectName() != QLatin1String("textBrowser"))
                continue;
            const QRect r = at(w);
            all << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(w->objectName())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
        all.sort();
        return all.join(QLatin1Char('\n'));
    }

    // The fields and buttons, one under the other, in this order, the last ratio row above the
    // buttons and the result pane under them down to the page's bottom.
    void verifyOneColumn(int rows)
    {
        QCOMPARE(layout->shape(), PageLayout::Shape::Narrow);
        const QRect page = viewport();
        const QRect rule = at(QStringLiteral("lineEdit_rule"));
        QVERIFY(at(QStringLiteral("label")).bottom() < rule.top());
        QVERIFY2(rule.width() > page.width() * 9 / 10, qPrintable(QString::number(rule.width())));
        QStringList column{QStringLiteral("lineEdit_contractMoney"),
                           QStringLiteral("lineEdit_rate")};
        for (int n = 1; n <= rows; ++n)
            column << ratioField(n);
        column << QStringLiteral("pushButton_count");
        int above = rule.bottom();
        for (const QString &name : column) {
            QVERIFY2(at(name).top() > above, qPrintable(name));
            above = at(name).bottom();
        }
        const QRect count = at(QStringLiteral("pushButton_count"));
        const QRect add = at(QStringLiteral("pushButton"));
        const QRect remove = at(QStringLiteral("pushButton_jianshao"));
        QCOMPARE(add.top(), count.top());
        QCOMPARE(remove.top(), count.top());
        QVERIFY(count.right() < add.left() && add.right() < remove.left());
        const QRect pane = at(QStringLiteral("textBrowser"));
        QVERIFY(pane.top() > count.bottom());
        QVERIFY(pane.width() > page.width() * 9 / 10);
        // Nothing reaches past the page's right edge.
        for (const QString &name : column + QStringList{QStringLiteral("pushButton_jianshao"),
                                                        QStringLiteral("textBrowser")})
            QVERIFY2(at(name).right() <= page.right(), qPrintable(name));
    }

private slots:
    void init()
    {
        app = std::make_unique<MyApp>();
        layout = new PageLayout(*app);
        app->resize(1280, 800);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }
    void cleanup() { app.reset(); }

    void phoneIsOneColumn()
    {
        sizeTo(390, 844);
        verifyOneColumn(1);
        // The result pane takes the height left over.
        QVERIFY(at(QStringLiteral("textBrowser")).bottom() > viewport().bottom() - 20);
        app->addFKCS();
        app->addFKCS();
        settle();
        verifyOneColumn(3);
        app->removeFKCS();
        settle();
        verifyOneColumn(2);
    }

    void wideGrowsTheRuleAndThePane()
    {
        sizeTo(1280, 800);
        QCOMPARE(layout->shape(), PageLayout::Shape::Wide);
        const QRect page = viewport();
        const QRect rule = at(QStringLiteral("lineEdit_rule"));
        const QRect pane = at(QStringLiteral("textBrowser"));
        const QRect count = at(QStringLiteral("pushButton_count"));
        // The rule and the pane take the page's height, the fields under the rule.
        QVERIFY2(rule.height() > page.height() / 2, qPrintable(QString::number(rule.height())));
        QVERIFY(pane.height() > page.height() - 40);
        QVERIFY(at(QStringLiteral("lineEdit_contractMoney")).top() > rule.bottom());
        QVERIFY(at(QStringLiteral("lineEdit_1")).bottom() < page.bottom());
        // The buttons beside the rule at its top, the pane beside them.
        QVERIFY(count.left() > rule.right() && count.top() < rule.top() + 10);
        QVERIFY(at(QStringLiteral("pushButton")).top() > count.bottom());
        QVERIFY(pane.left() > count.right());
    }

    void rowsScrollPastThePage()
    {
        sizeTo(390, 844);
        for (int i = 0; i < 30; ++i)
            app->addFKCS();
        settle();
        verifyOneColumn(31);
        QVERIFY(area()->verticalScrollBar()->isVisible());
        QVERIFY(area()->verticalScrollBar()->maximum() > 0);
        // The pane keeps room for its text below all the rows.
        auto *pane = child<QTextBrowser>(QStringLiteral("textBrowser"));
        QVERIFY(pane->height() >= pane->fontMetrics().lineSpacing() * 8);
    }

    void turningTheWindowRoundGivesItsPlacesBack()
    {
        sizeTo(1280, 800);
        app->addFKCS();
        settle();
        const QString wide = places();
        sizeTo(390, 844);
        QCOMPARE(layout->shape(), PageLayout::Shape::Narrow);
        QVERIFY(places() != wide);
        sizeTo(1280, 800);
        QCOMPARE(places(), wide);
    }

    void focusOrderIsTheWindows()
    {
        MyApp plain;
        const auto chain = [](QWidget *top) {
            QStringList names;
            for (QWidget *w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain()) {
                if (w->focusPolicy() & Qt::TabFocus)
                    names << w->objectName();
            }
            return names;
        };
        sizeTo(390, 844);
        QCOMPARE(chain(app.get()), chain(&plain));
    }

    // A phone's keyboard takes half the page: the field being typed in stays in sight.
    void focusedFieldStaysInSight()
    {
        sizeTo(390, 844);
        for (int i = 0; i < 6; ++i)
            app->addFKCS();
        settle();
        QLineEdit *last = child<QLineEdit>(ratioField(7));
        app->activateWindow();
        last->setFocus();
        QTRY_VERIFY(last->hasFocus());
        sizeTo(390, 422);
        QTRY_VERIFY2(viewport().contains(at(last)),
                     qPrintable(QStringLiteral("field at %1, page to %2")
                                    .arg(at(last).bottom())
                                    .arg(viewport().bottom())));
    }
};

QTEST_MAIN(TestPageLayout)
#include "test_pagelayout.moc"
