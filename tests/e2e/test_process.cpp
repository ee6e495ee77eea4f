// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Runs the built payclause in a real X server (Xvfb), types into its window with xdotool as a
// user would, presses 计算, and closes the window as a window manager would.

#include "emulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {

// Where the program's standard output goes.
enum class Output { ReadablePipe, Closed, PipeWithoutReader };

} // namespace

Q_DECLARE_METATYPE(Output)

class TestProcess : public QObject
{
    Q_OBJECT

    QProcess xvfb;
    QString display;
    QString xdotool;

    // Runs a helper on the test's display; false when it fails.
    bool run(const QString &program, const QStringList &args, QString *output = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return true;
    }
    static QString payclause()
    {
        return programUnderTest("PAYCLAUSE_TEST_PROGRAM", PAYCLAUSE_BINARY);
    }

    // Closes a window as a window manager would (WM_DELETE_WINDOW).
    bool closeWindow(const QString &window)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(XCLOSE_BINARY), {window});
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }
    bool keys(const QStringList &k)
    {
        const bool ok = run(xdotool, QStringList{"key", "--delay", "40"} + k);
        QTest::qWait(150);
        return ok;
    }
    bool type(const QString &text)
    {
        const bool ok = run(xdotool, {"type", "--delay", "40", text});
        QTest::qWait(150);
        return ok;
    }

    // Waits for the program's window on the test's display; its id, or empty when none came.
    QString waitForWindow(QProcess &program)
    {
        // A sanitizer build starts slowly; search afresh each time, since xdotool's own --sync
        // misses a window that appears late.
        QString found;
        QElapsedTimer waited;
        waited.start();
        while (!run(xdotool, {"search", "--onlyvisible", "--name", "By quenfar"}, &found) &&
               waited.elapsed() < 60000 && program.state() == QProcess::Running)
            QTest::qWait(200);
        return found.section('\n', 0, 0);
    }

    // Starts the program with start() and waits for its window; its id, or empty when none came.
    QString startWindow(QProcess &program, const std::function<void()> &start)
    {
        start();
        if (!program.waitForStarted())
            return QString();
        return waitForWindow(program);
    }

    // Why no window came, for a failure's message.
    static QString noWindow(QProcess &program)
    {
        return QStringLiteral("the window did not appear; the program ") + endingOf(program);
    }

    // The titles of the program's visible windows (its main window and its dialogs, by their
    // window class). Not by a name search: xdotool's reads WM_NAME, the title in the locale's
    // encoding, which a title all in Chinese leaves empty where the locale cannot encode it
    // (C); getwindowname reads the UTF-8 title.
    QStringList windowTitles()
    {
        QString ids;
        QStringList titles;
        if (!run(xdotool, {"search", "--onlyvisible", "--class", "^payclause$"}, &ids))
            return titles;
        for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
            QString title;
            if (run(xdotool, {"getwindowname", id}, &title))
                titles << title;
        }
        return titles;
    }

    // The environment without any display or platform named.
    static QProcessEnvironment noDisplayEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        return env;
    }

    // A display number with no server behind it.
    static QString deadDisplay()
    {
        for (int n = 95; n < 200; ++n) {
            if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
                return QString(":%1").arg(n);
        }
        return QString();
    }

    // Types 100 into the first ratio field, 13 as the tax rate and the amount, and presses 计算.
    bool enterAndPress(const QString &amount)
    {
        // Focus starts in the rule editor; going backwards wraps to the first ratio field,
        // then the tax rate, three buttons and the amount.
        const bool ok = keys({"shift+Tab"}) && type("100") && keys({"shift+Tab"}) && type("13") &&
                        keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"}) &&
                        type(amount) && keys({"Tab", "space"}); // 计算
        QTest::qWait(500);
        return ok;
    }

    // After 计算: waits for the program's answer, the error dialog or the trace on its standard
    // output (a loaded or emulated machine answers late); whether it was the dialog.
    bool refusedAfterPress(QProcess &program)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && program.state() == QProcess::Running) {
            if (windowTitles().contains(QString::fromUtf8("错误")))
                return true;
            if (program.bytesAvailable() > 0 || program.waitForReadyRead(200))
                return false;
        }
        return false;
    }

    // Starts the program on the test's display, its standard output as given; empty when its
    // window did not appear.
    QString startOnDisplay(QProcess &program, const QStringList &extraEnv = QStringList(),
                           Output output = Output::ReadablePipe)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        for (const QString &pair : extraEnv)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        program.setProcessEnvironment(env);
        const QString window = startWindow(program, [&] {
            if (output == Output::ReadablePipe) {
                startUnderTest(program, payclause(), QStringList());
                return;
            }
            // The helper replaces itself with the program (through the emulator, if any).
            QStringList command{output == Output::Closed ? "closed" : "unread", payclause()};
            const QString emulator = qEnvironmentVariable("PAYCLAUSE_TEST_EMULATOR");
            if (!emulator.isEmpty())
                command.insert(1, emulator);
            program.start(QString::fromLocal8Bit(STDOUT_AS_BINARY), command);
        });
        if (!window.isEmpty() && run(xdotool, {"windowfocus", "--sync", window}))
            QTest::qWait(300);
        return window;
    }

private slots:
    // When the toolkit can open no window, the program says why in one line and exits 1,
    // instead of the toolkit's many lines and an abort.
    void saysInOneLineWhatCannotBeOpened_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env"); // NAME=value pairs set on top of no display
        QTest::addColumn<QString>("named");   // what the line must name
        const QString dead = deadDisplay();
        QTest::newRow("nothing named") << QStringList() << QStringList() << "DISPLAY";
        QTest::newRow("DISPLAY without a server")
            << QStringList() << QStringList{"DISPLAY=" + dead} << dead;
        QTest::newRow("-display without a server")
            << QStringList{"-display", dead} << QStringList() << dead;
        QTest::newRow("xcb without DISPLAY")
            << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"} << "DISPLAY";
        QTest::newRow("QT_QPA_PLATFORM plugin missing")
            << QStringList() << QStringList{"QT_QPA_PLATFORM=nosuchplatform"} << "nosuchplatform";
        QTest::newRow("-platform plugin missing")
            << QStringList{"-platform", "nosuchplatform"} << QStringList{"DISPLAY=" + dead}
            << "nosuchplatform";
    }
    void saysInOneLineWhatCannotBeOpened()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(QString, named);
        QProcess program;
        QProcessEnvironment e = noDisplayEnvironment();
        for (const QString &pair : env)
            e.insert(pair.section('=', 0, 0), pair.section('=', 1));
        program.setProcessEnvironment(e);
        startUnderTest(program, payclause(), args);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, no core dump
        QCOMPARE(program.exitCode(), 1);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(said.count('\n'), 1);
        QVERIFY(said.endsWith('\n'));
        QVERIFY2(said.startsWith("payclause: ") && said.contains(named), qPrintable(said));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }

    void initTestCase()
    {
        const QString server = QStandardPaths::findExecutable("Xvfb");
        xdotool = QStandardPaths::findExecutable("xdotool");
        if (server.isEmpty() || xdotool.isEmpty())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh --test installs them)");
        // -noreset: otherwise the server resets each time its last client leaves, and a program
        // that connects meanwhile finds no display.
        xvfb.start(server, {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                            "1024x768x24"});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 20000);
        display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();
    }
    void cleanupTestCase()
    {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }

    // The toolkit's own options reach the toolkit: with DISPLAY unset, the window opens on the
    // display that the command line names.
    void opensTheDisplayTheCommandLineNames_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("-display") << QStringList{"-display", display};
        QTest::newRow("--display") << QStringList{"--display", display};
        QTest::newRow("-platform xcb -display")
            << QStringList{"-platform", "xcb", "-display", display};
    }
    void opensTheDisplayTheCommandLineNames()
    {
        QFETCH(QStringList, args);
        QProcess program;
        program.setProcessEnvironment(noDisplayEnvironment());
        const QString window =
            startWindow(program, [&] { startUnderTest(program, payclause(), args); });
        QVERIFY2(!window.isEmpty(), qPrintable(noWindow(program)));
        QVERIFY(closeWindow(window));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // The amount field follows the locale the program runs in; the amount computes as the
    // field shows it there, or is refused, never read as another amount.
    void readsTheAmountInItsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QByteArray>("trace"); // empty: refused
        QTest::newRow("C") << "C"
                           << "1000.5" << QByteArray("100 1000.50\n100 1000.50\n");
        QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                               << "1000.5" << QByteArray("100 1000.50\n100 1000.50\n");
        QTest::newRow("de_DE comma") << "de_DE.UTF-8"
                                     << "1000,5" << QByteArray("100 1000.50\n100 1000.50\n");
        QTest::newRow("de_DE thousand") << "de_DE.UTF-8"
                                        << "1.000" << QByteArray();
    }
    void readsTheAmountInItsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, amount);
        QFETCH(QByteArray, trace);
        QProcess program;
        const QString window = startOnDisplay(program, {"LC_ALL=" + locale});
        QVERIFY2(!window.isEmpty(), qPrintable(noWindow(program)));
        QVERIFY(enterAndPress(amount));
        const bool refused = refusedAfterPress(program);
        QCOMPARE(refused, trace.isEmpty());
        if (refused)
            QVERIFY(keys({"Escape"}));
        QVERIFY(closeWindow(window));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), trace);
    }

    void computesAndExitsCleanly_data()
    {
        QTest::addColumn<Output>("output");
        QTest::newRow("standard output read") << Output::ReadablePipe;
        QTest::newRow("standard output closed") << Output::Closed;
        QTest::newRow("pipe whose reader is gone") << Output::PipeWithoutReader;
    }
    void computesAndExitsCleanly()
    {
        QFETCH(Output, output);
        QProcess program;
        const QString window = startOnDisplay(program, QStringList(), output);
        QVERIFY2(!window.isEmpty(), qPrintable(noWindow(program)));

        QVERIFY(enterAndPress("1000"));
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(keys({"space"})); // and once more: the trace is written again
        QTest::qWait(300);
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(closeWindow(window));

        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        if (output == Output::ReadablePipe)
            QCOMPARE(program.readAllStandardOutput(),
                     QByteArray("100 1000.00\n100 1000.00\n100 1000.00\n100 1000.00\n"));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"
