#include "discovery/clientcredentials.h"

#include <QDebug>

#include <algorithm>

#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"

namespace {

ClientCredentials::Outcome outcomeOf(LockFileReader::Failure failure)
{
    switch (failure) {
    case LockFileReader::Failure::None:
        return ClientCredentials::Outcome::Found;
    case LockFileReader::Failure::Missing:
        return ClientCredentials::Outcome::NoClient;
    case LockFileReader::Failure::Unopenable:
        return ClientCredentials::Outcome::LockfileUnopenable;
    case LockFileReader::Failure::Malformed:
        break;
    }
    return ClientCredentials::Outcome::LockfileMalformed;
}

// What a lockfile read found: its fields count only when it was read.
ClientCredentials fromLockFile(const LockFileReader::Read &read)
{
    ClientCredentials credentials;
    credentials.outcome = outcomeOf(read.failure);
    credentials.lockfileError = read.errorString;
    if (credentials.found()) {
        credentials.pid = read.fields.pid;
        credentials.port = read.fields.port;
        credentials.password = read.fields.password;
    }
    return credentials;
}

// The lockfile's credentials, through the reader of a press, whose box
// says what failed, or quietly.
ClientCredentials fromLockFile(const QString &clientDir, LockFileReader *reader)
{
    if (!reader)
        return fromLockFile(LockFileReader::read(clientDir));
    reader->readLockFile(clientDir);
    ClientCredentials credentials = fromLockFile(reader->lastRead());
    credentials.failureShown = !credentials.found();
    return credentials;
}

// Whether the lockfile read names a process that no longer runs: one left
// behind by a client killed outright, naming a port nobody listens on. A
// pid that is no whole number can be asked nothing.
bool isLeftBehind(const ClientCredentials &read)
{
    if (!read.found())
        return false;
    const bool digits = std::all_of(read.pid.cbegin(), read.pid.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    const uint pid = read.pid.toUInt(&ok, 10);
    return digits && ok && !isProcessRunning(pid);
}

} // namespace

QString ClientCredentials::failureText() const
{
    switch (outcome) {
    case Outcome::NoClient:
        return LockFileReader::failureText(LockFileReader::Failure::Missing);
    case Outcome::LockfileUnopenable:
        return LockFileReader::failureText(LockFileReader::Failure::Unopenable);
    case Outcome::LockfileMalformed:
        return LockFileReader::failureText(LockFileReader::Failure::Malformed);
    case Outcome::CommandLineDenied:
        return uxCommandLineDeniedText();
    case Outcome::Found:
        break;
    }
    return QString();
}

ClientCredentials readClientCredentials(const QString &exePath, LockFileReader *reader)
{
    const QString clientDir = clientFolder(exePath);
    // The lockfile first. The Chinese servers' client keeps none; its
    // window, LeagueClientUx.exe, is started with the same credentials on
    // its command line. A lockfile left behind is as none.
    const bool hasLockFile = LockFileReader::hasLockFile(clientDir);
    if (hasLockFile) {
        const ClientCredentials fromFile = fromLockFile(clientDir, reader);
        if (!isLeftBehind(fromFile))
            return fromFile;
        qDebug().noquote() << "lockfile left behind: its process" << fromFile.pid << "no longer runs";
    }

    ClientCredentials credentials;
    credentials.source = ClientCredentials::Source::CommandLine;
    const UxLookup ux = readUxCredentials(clientDir);
    switch (ux.outcome) {
    case UxLookup::Outcome::Found:
        credentials.outcome = ClientCredentials::Outcome::Found;
        credentials.port = QString::fromStdWString(ux.credentials.port);
        credentials.password = QString::fromStdWString(ux.credentials.token);
        credentials.pid = QString::number(ux.pid);
        qDebug().noquote() << "no lockfile; credentials from the command line of LeagueClientUx.exe, pid"
                           << ux.pid << "port" << credentials.port;
        break;
    case UxLookup::Outcome::Denied:
        credentials.outcome = ClientCredentials::Outcome::CommandLineDenied;
        break;
    case UxLookup::Outcome::NotFound:
        // Neither: say it as the lockfile's absence, which is what a user of
        // Riot's client knows; a press hears it from the reader's own box.
        credentials.source = ClientCredentials::Source::Lockfile;
        credentials.outcome = ClientCredentials::Outcome::NoClient;
        if (reader && !hasLockFile)
            credentials.failureShown = !reader->readLockFile(clientDir);
        break;
    }
    return credentials;
}
