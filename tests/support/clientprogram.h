#ifndef CLIENTPROGRAM_H
#define CLIENTPROGRAM_H

#include "clientrecord.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The simulated client's program, running as LeagueClient.exe in a folder of
// its own as a user's client would, and recording every request it receives.
// Tests give the program's path as SIMULATED_CLIENT_PROGRAM.
struct ClientProgram
{
    QTemporaryDir dir;
    QProcess process;
    QString record = QStringLiteral("record.jsonl");

    // Starts it (again, in the same folder, after a stop) and waits for its
    // lockfile; `record` names the file its requests go to.
    bool start(const QStringList &options = {})
    {
        process.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM),
                      QStringList{QStringLiteral("--dir"), dir.path(), QStringLiteral("--record"), recordPath()}
                          + options);
        return process.waitForStarted() && QTest::qWaitFor([&] { return ready(); }, 10000);
    }
    // A client that quits: it takes its lockfile with it.
    bool stop()
    {
        process.terminate();
        return process.waitForFinished(10000) && !ready();
    }
    // A client that is killed: its lockfile stays behind, naming a port on
    // which nothing listens any more.
    bool kill()
    {
        process.kill();
        return process.waitForFinished(10000) && ready();
    }
    ~ClientProgram()
    {
        if (process.state() != QProcess::NotRunning)
            stop();
    }

    bool ready() const { return QFile::exists(dir.filePath(QStringLiteral("lockfile"))); }
    QString recordPath() const { return dir.filePath(record); }
    QString exePath() const { return dir.filePath(QStringLiteral("LeagueClient.exe")); }
    QString password() const
    {
        QFile lockfile(dir.filePath(QStringLiteral("lockfile")));
        return lockfile.open(QIODevice::ReadOnly) ? QString::fromUtf8(lockfile.readAll()).section(QLatin1Char(':'), 3, 3)
                                                  : QString();
    }
    // The authorised requests it received.
    QList<QJsonObject> requests() const { return recordedRequests(recordPath(), true); }
};

#endif
