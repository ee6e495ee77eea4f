// The window on screens of two densities (Xvfb with -dpi): the toolkit scales it, so the rule
// editor's fixed height of 70 is 70 logical pixels, 140 device pixels at 192 dpi.
//
// Each density gets its own X server and its own process (hidpi_probe), which shows the window
// as the program does and reports the device-pixel ratio and the editor's height.

#include "emulator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void scalesToTheScreensDensity_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("report");
        QTest::newRow("96 dpi") << 96 << "ratio 1 editor 70 device pixels";
        QTest::newRow("192 dpi") << 192 << "ratio 2 editor 140 device pixels";
    }
    void scalesToTheScreensDensity()
    {
        QFETCH(int, dpi);
        QFETCH(QString, report);
        const QString server = QStandardPaths::findExecutable("Xvfb");
        if (server.isEmpty())
            QSKIP("needs Xvfb (scripts/setup.sh --test installs it)");
        QProcess xvfb;
        xvfb.start(server, {"-displayfd", "1", "-nolisten", "tcp", "-dpi", QString::number(dpi),
                            "-screen", "0", "1600x1200x24"});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 20000);
        const QString display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();

        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI"})
            env.remove(name);
        probe.setProcessEnvironment(env);
        startUnderTest(probe, programUnderTest("PAYCLAUSE_TEST_PROBE", HIDPI_PROBE_BINARY), {});
        QVERIFY(probe.waitForFinished(60000));
        xvfb.terminate();
        xvfb.waitForFinished(5000);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(), report);
    }
};

QTEST_GUILESS_MAIN(TestHiDpi)
#include "test_hidpi.moc"
