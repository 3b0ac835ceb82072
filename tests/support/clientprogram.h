#ifndef CLIENTPROGRAM_H
#define CLIENTPROGRAM_H

#include "clientrecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The simulated client's program, running as LeagueClient.exe in a folder of
// its own as a user's client would, and recording every request it receives.
// Tests give the program's path as SIMULATED_CLIENT_PROGRAM.
struct ClientProgram
{
    enum class Kind {
        Lockfile,   // Riot's client: a lockfile in its folder
        NoLockfile, // the Chinese servers' client: its window's command line instead
        UxOnly,     // of that client only the window, LeagueClientUx.exe, runs
    };

    QTemporaryDir dir;
    QProcess process;
    QString record = QStringLiteral("record.jsonl");
    Kind kind = Kind::Lockfile;
    // The client's folder inside dir; empty: dir itself.
    QString folder;

    // Starts it (again, in the same folder, after a stop) and waits until it
    // says it is ready, its lockfile or its window in place; `record` names
    // the file its requests go to.
    bool start(const QStringList &options = {})
    {
        QStringList arguments{QStringLiteral("--dir"), clientDir(), QStringLiteral("--record"), recordPath()};
        if (kind == Kind::NoLockfile)
            arguments.append(QStringLiteral("--no-lockfile"));
        if (kind == Kind::UxOnly)
            arguments.append(QStringLiteral("--ux-only"));
        output.clear();
        process.start(QStringLiteral(SIMULATED_CLIENT_PROGRAM), arguments + options);
        return process.waitForStarted() && QTest::qWaitFor([&] { return saidReady() && ready(); }, 10000);
    }
    // A client that quits: it takes its lockfile, or its window, with it.
    bool stop()
    {
        process.terminate();
        return process.waitForFinished(10000) && QTest::qWaitFor([&] { return !ready(); }, 5000);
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

    // Its lockfile is there, or for a client without one, its window runs.
    bool ready() const
    {
        if (kind == Kind::Lockfile)
            return QFile::exists(clientDir() + QStringLiteral("/lockfile"));
        return !windowArguments().isEmpty();
    }
    QString clientDir() const { return folder.isEmpty() ? dir.path() : dir.filePath(folder); }
    QString recordPath() const { return dir.filePath(record); }
    QString exePath() const { return clientDir() + QStringLiteral("/LeagueClient.exe"); }
    // Its API's credentials, from its lockfile or its window's command line.
    QString port() const { return credential(2, QStringLiteral("--app-port")); }
    QString password() const { return credential(3, QStringLiteral("--remoting-auth-token")); }
    // The authorised requests it received.
    QList<QJsonObject> requests() const { return authorisedRequests(recordPath()); }

    // The window's process id, as the client said on starting; 0 for none.
    qint64 windowPid() const
    {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("LeagueClientUx\\.exe: .* \\(pid (\\d+)\\)")).match(output);
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }
    // The arguments the window runs with, as the system keeps them.
    QStringList windowArguments() const
    {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(windowPid()));
        if (windowPid() <= 0 || !cmdline.open(QIODevice::ReadOnly))
            return {};
        const QByteArray content = cmdline.readAll();
        // Whole: QString::fromUtf8(QByteArray) would stop at the first NUL.
        QStringList arguments = QString::fromUtf8(content.constData(), content.size()).split(QLatin1Char('\0'));
        if (!arguments.isEmpty() && arguments.last().isEmpty())
            arguments.removeLast();
        return arguments;
    }

private:
    // The lockfile's field `field`, or for a client without one, the
    // value of the window's argument `option`.
    QString credential(int field, const QString &option) const
    {
        if (kind != Kind::Lockfile)
            return windowArguments().filter(QRegularExpression(QLatin1Char('^') + option + QLatin1Char('=')))
                .value(0).section(QLatin1Char('='), 1);
        QFile lockfile(clientDir() + QStringLiteral("/lockfile"));
        return lockfile.open(QIODevice::ReadOnly) ? QString::fromUtf8(lockfile.readAll()).section(QLatin1Char(':'), field, field)
                                                  : QString();
    }
    bool saidReady()
    {
        output += QString::fromUtf8(process.readAllStandardOutput());
        return output.contains(QRegularExpression(QStringLiteral("(^|\\n)ready\\n")));
    }

    QString output;
};

#endif
