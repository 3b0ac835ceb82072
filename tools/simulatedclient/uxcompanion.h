#ifndef UXCOMPANION_H
#define UXCOMPANION_H

#include <QProcess>
#include <QString>
#include <QStringList>

// The client's window process as the Chinese servers' client runs it beside
// a client that keeps no lockfile: a program named LeagueClientUx.exe in the
// client's folder, started with the API's port and password on its command
// line, after the Riot Client's own pair and among the client's other
// arguments. Here it is a copy of this program that only waits
// (runAsCompanion()); it stops when this object goes, and with the program
// that started it.
class UxCompanion
{
public:
    static const QString executableName;

    UxCompanion() = default;
    ~UxCompanion();
    UxCompanion(const UxCompanion &) = delete;
    UxCompanion &operator=(const UxCompanion &) = delete;

    // The arguments the client gives its window, in its order: the Riot
    // Client's token and port first (another server: `decoyPort`), then the
    // client's own.
    static QStringList arguments(const QString &clientDir, quint16 port, const QString &password, qint64 appPid,
                                 quint16 decoyPort, const QString &decoyToken);

    // Copies this program to <clientDir>/LeagueClientUx.exe and starts it
    // with the client's arguments; false, with errorString(), when it cannot.
    bool start(const QString &clientDir, quint16 port, const QString &password);
    QString errorString() const { return error; }
    QString path() const { return process.program(); }
    qint64 pid() const { return process.processId(); }

private:
    QProcess process;
    QString error;
};

// Whether this program was started as the companion (by its name).
bool isUxCompanion(const char *argv0);
// The companion's life: it waits until the program that started it ends,
// or a signal stops it.
int runAsCompanion(int argc, char *argv[]);

#endif
