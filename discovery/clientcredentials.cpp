#include "discovery/clientcredentials.h"

#include <QDebug>

#include "discovery/clientdiscovery.h"
#include "discovery/lockfilereader.h"

namespace {

ClientCredentials fromLockFile(const QString &clientDir)
{
    ClientCredentials credentials;
    const LockFileReader::Read read = LockFileReader::read(clientDir);
    switch (read.failure) {
    case LockFileReader::Failure::None:
        credentials.outcome = ClientCredentials::Outcome::Found;
        credentials.port = read.fields.port;
        credentials.password = read.fields.password;
        credentials.pid = read.fields.pid;
        break;
    case LockFileReader::Failure::Missing:
        credentials.outcome = ClientCredentials::Outcome::NoClient;
        break;
    case LockFileReader::Failure::Unopenable:
        credentials.outcome = ClientCredentials::Outcome::LockfileUnopenable;
        break;
    case LockFileReader::Failure::Malformed:
        credentials.outcome = ClientCredentials::Outcome::LockfileMalformed;
        break;
    }
    return credentials;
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
        return uxCommandLineDeniedText;
    case Outcome::Found:
        break;
    }
    return QString();
}

ClientCredentials readClientCredentials(const QString &exePath)
{
    const QString clientDir = clientFolder(exePath);
    // The lockfile first. The Chinese servers' client keeps none; its
    // window, LeagueClientUx.exe, is started with the same credentials on
    // its command line.
    if (LockFileReader::hasLockFile(clientDir))
        return fromLockFile(clientDir);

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
        // Riot's client knows.
        credentials.source = ClientCredentials::Source::Lockfile;
        credentials.outcome = ClientCredentials::Outcome::NoClient;
        break;
    }
    return credentials;
}
