#ifndef CLIENTCOMMANDS_H
#define CLIENTCOMMANDS_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class SimulatedClient;

// The commands that the simulated client's program takes on its standard
// input, one a line, each answered with one line: "ok …" when it was done,
// "error …" when not, and why. They change the client's state as a user
// in the client would, and each change goes out on the event streams.
class ClientCommands : public QObject
{
    Q_OBJECT

public:
    // Longer lines are refused whole.
    static constexpr int maxLineBytes = 4096;

    explicit ClientCommands(SimulatedClient &client, QObject *parent = nullptr);

    // The list of commands, for --help.
    static QString help();
    // Runs one line; its answer.
    QString run(const QString &line);

    // Reads lines from the file descriptor from now on and emits the
    // answer to each; at its end it stops reading, and the program goes on.
    void readFrom(int fd);

signals:
    void answered(const QString &answer);

private:
    void readLines();
    static QString tooLong();
    QString join(const QString &arguments);
    QString leave(const QString &arguments);
    QString switchSummoner(const QString &arguments);
    QString closeStreams(const QString &arguments);

    SimulatedClient &client;
    QSocketNotifier *notifier = nullptr;
    int input = -1;
    QByteArray pending;
    bool skipping = false; // the rest of a line that was too long
};

#endif
