#include "app/clientwatcher.h"

#include <QDebug>

#include <algorithm>

ClientWatcher::ClientWatcher(QObject *parent)
    : QObject(parent)
{
    lookTimer.setInterval(lookIntervalMs);
    connect(&lookTimer, &QTimer::timeout, this, &ClientWatcher::look);
    typingTimer.setSingleShot(true);
    typingTimer.setInterval(typingPauseMs);
    connect(&typingTimer, &QTimer::timeout, this, &ClientWatcher::look);
}

void ClientWatcher::start()
{
    if (started)
        return;
    started = true;
    lookTimer.start();
    look();
}

void ClientWatcher::choose(const QString &exePath, bool typed)
{
    if (exePath == chosenPath && typed == this->typed)
        return;
    endRun();
    chosenPath = exePath;
    this->typed = typed;
    presence = Presence();
    current = ClientCredentials();
    // Said once the new choice has been looked at.
    currentState = State::None;
    stateSaid = false;
    if (!started)
        return;
    // A path is looked at once the user has stopped typing it; an entry of
    // the list at once.
    if (typed) {
        typingTimer.start();
    } else {
        typingTimer.stop();
        look();
    }
}

void ClientWatcher::lookNow()
{
    look();
}

void ClientWatcher::look()
{
    if (pressing)
        return;
    // A path still being typed is not followed yet: a look now lists the
    // clients alone.
    const bool typing = typed && typingTimer.isActive();
    QList<RunningClient> clients;
    const QStringList paths = findClientPaths(QStringLiteral("LeagueClient.exe"), &clients);
    bool changed = paths != listed;
    listed = paths;

    if (!typed) {
        // The client chosen has quit: its entry leaves the list, and the
        // first client still running, if any, is followed instead.
        if (!chosenPath.isEmpty() && !listed.contains(chosenPath)) {
            chosenPath.clear();
            endRun();
            presence = Presence();
            current = ClientCredentials();
            setState(State::Gone);
            changed = true;
        }
        if (chosenPath.isEmpty()) {
            const auto first = std::find_if(listed.cbegin(), listed.cend(),
                                            [](const QString &path) { return !path.isEmpty(); });
            if (first != listed.cend()) {
                chosenPath = *first;
                changed = true;
            }
        }
    }
    if (changed)
        emit listChanged();
    if (started && !typing)
        followChosen(clients);
}

ClientWatcher::Presence ClientWatcher::presenceOf(const QList<RunningClient> &clients) const
{
    Presence found;
    const QString folder = clientFolder(chosenPath);
    for (const RunningClient &client : clients) {
        if (client.exePath.isEmpty())
            continue;
        // An entry of the list names its client exactly; a typed path may
        // spell the folder another way.
        if (typed ? isSameFolder(clientFolder(client.exePath), folder) : client.exePath == chosenPath) {
            found.clientPids += client.clientPids;
            found.uxPids += client.uxPids;
        }
    }
    found.lockFile = LockFileReader::stamp(folder);
    return found;
}

void ClientWatcher::followChosen(const QList<RunningClient> &clients)
{
    if (chosenPath.isEmpty()) {
        if (currentState != State::Gone)
            setState(State::None);
        return;
    }
    const Presence now = presenceOf(clients);
    // Credentials are read again when what runs changed, or while the
    // client's processes run and it has not put them in place yet. A
    // lockfile that cannot be read, or a window whose command line is
    // closed, is read again once it is another.
    const bool processesRun = !now.clientPids.isEmpty() || !now.uxPids.isEmpty();
    const bool again = current.outcome == ClientCredentials::Outcome::NoClient && processesRun;
    if (now == presence && !again && stateSaid)
        return;
    presence = now;
    take(readClientCredentials(chosenPath));
}

void ClientWatcher::take(const ClientCredentials &read)
{
    const bool wasThere = running || (currentState != State::None && currentState != State::Gone);
    if (read.found()) {
        if (running && read.sameAs(current))
            return;
        endRun();
        current = read;
        running = true;
        setState(State::Running);
        emit runStarted(current);
        return;
    }
    // Its credentials are gone: it quit, is stopping, or is starting again.
    endRun();
    current = read;
    switch (read.outcome) {
    case ClientCredentials::Outcome::CommandLineDenied:
        setState(State::Denied);
        break;
    case ClientCredentials::Outcome::LockfileUnopenable:
    case ClientCredentials::Outcome::LockfileMalformed:
        setState(State::Unreadable);
        break;
    case ClientCredentials::Outcome::NoClient:
    case ClientCredentials::Outcome::Found:
        // Its processes still run: it is starting, or starting again. A
        // lockfile whose process has ended is no client at all.
        if (!presence.clientPids.isEmpty() || !presence.uxPids.isEmpty())
            setState(State::Starting);
        else
            setState(wasThere ? State::Gone : State::None);
        break;
    }
}

void ClientWatcher::endRun()
{
    if (!running)
        return;
    running = false;
    current = ClientCredentials();
    emit runEnded();
}

ClientCredentials ClientWatcher::prepareForPress(LockFileReader *reader)
{
    // The reader's box runs an event loop of its own: the looks it lets
    // through wait for the read to be taken.
    pressing = true;
    const ClientCredentials read = readClientCredentials(chosenPath, reader);
    pressing = false;
    take(read);
    return read;
}

void ClientWatcher::setState(State state)
{
    if (state == currentState && stateSaid)
        return;
    currentState = state;
    stateSaid = true;
    qDebug().noquote() << "client" << chosenPath << "state" << int(state);
    emit stateChanged(state);
}
