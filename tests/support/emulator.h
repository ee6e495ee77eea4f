#pragma once

// Starting the programs under test. Normally they are the ones this build made, at the paths
// compiled in. The tests of an arm64 build run on another machine under qemu-user, where
// QProcess itself cannot start anything (qemu rejects the clone flags its process spawning
// uses); there a native build of these tests drives the arm64 programs instead, named by
//   PAYCLAUSE_TEST_PROGRAM   the payclause program,
//   PAYCLAUSE_TEST_PROBE     the window probe of test_hidpi,
//   PAYCLAUSE_TEST_EMULATOR  the emulator to start them through (no binfmt registration).

#include <QProcess>
#include <QStringList>

inline QString programUnderTest(const char *variable, const char *built)
{
    const QString given = qEnvironmentVariable(variable);
    return given.isEmpty() ? QString::fromLocal8Bit(built) : given;
}

inline void startUnderTest(QProcess &process, const QString &program, const QStringList &args)
{
    const QString emulator = qEnvironmentVariable("PAYCLAUSE_TEST_EMULATOR");
    if (emulator.isEmpty())
        process.start(program, args);
    else
        process.start(emulator, QStringList{program} + args);
}
