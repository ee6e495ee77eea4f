// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The window on screens of two densities: the toolkit scales it, so the rule editor's fixed
// height of 70 is 70 logical pixels, 140 device pixels at 192 dpi.
//
// A desktop tells X11 programs its density through the Xft.dpi resource (GNOME and KDE set it
// from their scaling setting); the toolkit scales by that. The screen's own physical size is
// not used: Qt 6 and later Qt 5.15 releases ignore it, and many monitors report none. Where a
// desktop sets no Xft.dpi, the toolkit's QT_SCALE_FACTOR does the same.
//
// Each case gets its own X server and its own process (hidpi_probe), which shows the window
// as the program does and reports the device-pixel ratio and the editor's height.

#include "emulator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void scalesToTheScreensDensity_data()
    {
        QTest::addColumn<int>("dpi");       // the screen's, from its physical size
        QTest::addColumn<int>("xftDpi");    // the desktop's Xft.dpi; 0 for none
        QTest::addColumn<QString>("scale"); // QT_SCALE_FACTOR; empty for none
        QTest::addColumn<QString>("report");
        QTest::newRow("96 dpi") << 96 << 0 << ""
                                << "ratio 1 editor 70 device pixels";
        QTest::newRow("96 dpi, Xft.dpi 96") << 96 << 96 << ""
                                            << "ratio 1 editor 70 device pixels";
        QTest::newRow("192 dpi, Xft.dpi 192") << 192 << 192 << ""
                                              << "ratio 2 editor 140 device pixels";
        // A screen that reports no useful size, on a desktop that sets no Xft.dpi.
        QTest::newRow("no density reported, QT_SCALE_FACTOR=2")
            << 96 << 0 << "2"
            << "ratio 2 editor 140 device pixels";
    }
    void scalesToTheScreensDensity()
    {
        QFETCH(int, dpi);
        QFETCH(int, xftDpi);
        QFETCH(QString, scale);
        QFETCH(QString, report);
        const QString server = QStandardPaths::findExecutable("Xvfb");
        if (server.isEmpty())
            QSKIP("needs Xvfb (scripts/setup.sh --test installs it)");
        const QString xrdb = QStandardPaths::findExecutable("xrdb");
        if (xftDpi > 0 && xrdb.isEmpty())
            QSKIP("needs xrdb (scripts/setup.sh --test installs it)");
        QProcess xvfb;
        // No reset when the last client leaves: the resource xrdb sets must stay.
        xvfb.start(server, {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-dpi",
                            QString::number(dpi), "-screen", "0", "1600x1200x24"});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 20000);
        const QString display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();
        if (xftDpi > 0) {
            // As a desktop does at log-in (xrdb -nocpp: no preprocessor needed).
            QProcess merge;
            QProcessEnvironment mergeEnv = QProcessEnvironment::systemEnvironment();
            mergeEnv.insert("DISPLAY", display);
            merge.setProcessEnvironment(mergeEnv);
            merge.start(xrdb, {"-nocpp", "-merge"});
            QVERIFY(merge.waitForStarted());
            merge.write("Xft.dpi: " + QByteArray::number(xftDpi) + "\n");
            merge.closeWriteChannel();
            QVERIFY(merge.waitForFinished(20000));
            QCOMPARE(merge.exitCode(), 0);
        }

        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI"})
            env.remove(name);
        if (!scale.isEmpty())
            env.insert("QT_SCALE_FACTOR", scale);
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
