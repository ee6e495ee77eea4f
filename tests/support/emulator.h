// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// Starting the programs under test. Normally they are the ones this build made, at the paths
// compiled in. The tests of an arm64 build run on another machine under qemu-user, where
// QProcess itself cannot start anything (qemu rejects the clone flags its process spawning
// uses); there a native build of these tests drives the arm64 programs instead, named by
//   PAYCLAUSE_TEST_PROGRAM   the payclause program,
//   PAYCLAUSE_TEST_PROBE     the window probe of test_hidpi,
//   PAYCLAUSE_TEST_EMULATOR  the emulator to start them through (no binfmt registration).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

inline QString programUnderTest(const char *variable, const char *built)
{
    const QString given = qEnvironmentVariable(variable);
    return given.isEmpty() ? QString::fromLocal8Bit(built) : given;
}

// Where the emulator writes what it has to say of a start of the process, for a failure's
// message: qemu-user's log of the guest's errors, of what it does not implement, and of every
// system call the guest makes with its result (so that a start that ends early shows what the
// program did last: a file it could not open, a signal, the exit_group and its status).
inline QString emulatorLogOf(const QProcess &process)
{
    return QDir::temp().filePath(QStringLiteral("payclause-emulator-%1-%2.log")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(quintptr(&process), 0, 16));
}

inline void startUnderTest(QProcess &process, const QString &program, const QStringList &args)
{
    const QString emulator = qEnvironmentVariable("PAYCLAUSE_TEST_EMULATOR");
    if (emulator.isEmpty()) {
        process.start(program, args);
        return;
    }
    QProcessEnvironment env = process.processEnvironment();
    if (env.isEmpty())
        env = QProcessEnvironment::systemEnvironment();
    QFile::remove(emulatorLogOf(process));
    env.insert(QStringLiteral("QEMU_LOG"), QStringLiteral("guest_errors,unimp,strace"));
    env.insert(QStringLiteral("QEMU_LOG_FILENAME"), emulatorLogOf(process));
    process.setProcessEnvironment(env);
    process.start(emulator, QStringList{program} + args);
}

// Why a started program ended, for a failure's message: how it ended (or why it did not
// start, with the system's own words), what it wrote to its standard error and output, and
// under the emulator what the emulator logged.
inline QString endingOf(QProcess &process)
{
    QString how;
    if (process.error() == QProcess::FailedToStart)
        how = QStringLiteral("did not start (%1)").arg(process.errorString());
    else if (process.state() != QProcess::NotRunning)
        how = QStringLiteral("is still running");
    else if (process.exitStatus() == QProcess::CrashExit)
        how = QStringLiteral("was killed by signal %1").arg(process.exitCode());
    else if (process.exitCode() == 127)
        how = QStringLiteral("exited with status 127 (a loader or an exec found no program or "
                             "library to run)");
    else
        how = QStringLiteral("exited with status %1").arg(process.exitCode());
    QString said =
        QStringLiteral("; it wrote to standard error: \"%1\", to standard output: \"%2\"")
            .arg(QString::fromLocal8Bit(process.readAllStandardError().left(2000)),
                 QString::fromLocal8Bit(process.readAllStandardOutput().left(2000)));
    QFile log(emulatorLogOf(process));
    if (log.open(QIODevice::ReadOnly))
        said += QStringLiteral("; the emulator logged, at the end: \"%1\"")
                    .arg(QString::fromLocal8Bit(log.readAll().right(6000)));
    return how + said;
}
