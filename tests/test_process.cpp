// Runs the built payclause in a real X server (Xvfb), types into its window with xdotool as a
// user would, presses 计算, and closes the window as a window manager would.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

namespace {

// Where the program's standard output goes.
enum class Output { ReadablePipe, Closed, PipeWithoutReader };

// Starts a program with its standard output replaced (closed or a given descriptor) in the
// child, between fork and exec.
class ProgramProcess : public QProcess
{
public:
    Output output = Output::ReadablePipe;
    int pipeWriteEnd = -1;

protected:
    void setupChildProcess() override
    {
        if (output == Output::Closed)
            ::close(STDOUT_FILENO);
        else if (output == Output::PipeWithoutReader)
            ::dup2(pipeWriteEnd, STDOUT_FILENO);
    }
};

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
            *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return true;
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

private slots:
    void saysSoWithoutADisplay()
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PAYCLAUSE_BINARY), QStringList());
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QByteArray said = program.readAllStandardError();
        QCOMPARE(said.count('\n'), 1);
        QVERIFY(said.endsWith('\n'));
        QVERIFY(said.contains("DISPLAY"));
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
        int fds[2] = {-1, -1};
        ProgramProcess program;
        program.output = output;
        if (output == Output::PipeWithoutReader) {
            QCOMPARE(pipe(fds), 0);
            ::close(fds[0]);
            program.pipeWriteEnd = fds[1];
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PAYCLAUSE_BINARY), QStringList());
        QVERIFY(program.waitForStarted());
        if (fds[1] >= 0)
            ::close(fds[1]);

        // Wait for the window (a sanitizer build starts slowly), searching afresh each time:
        // xdotool's own --sync misses a window that appears late.
        QString found;
        QElapsedTimer waited;
        waited.start();
        while (!run(xdotool, {"search", "--onlyvisible", "--name", "By quenfar"}, &found) &&
               waited.elapsed() < 60000 && program.state() == QProcess::Running)
            QTest::qWait(200);
        const QString window = found.section('\n', 0, 0);
        QVERIFY2(!window.isEmpty(),
                 "the window did not appear: " + program.readAllStandardError().left(2000));
        QVERIFY(run(xdotool, {"windowfocus", "--sync", window}));
        QTest::qWait(300);

        // Focus starts in the rule editor; going backwards wraps to the first ratio field,
        // then the tax rate, three buttons and the amount.
        QVERIFY(keys({"shift+Tab"}));
        QVERIFY(type("100"));
        QVERIFY(keys({"shift+Tab"}));
        QVERIFY(type("13"));
        QVERIFY(keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"}));
        QVERIFY(type("1000"));
        QVERIFY(keys({"Tab", "space"})); // 计算
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(keys({"space"})); // and once more: the trace is written again
        QTest::qWait(300);
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(run(QStringLiteral(XCLOSE_BINARY), {window}));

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
