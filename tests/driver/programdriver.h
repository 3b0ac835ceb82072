#ifndef PROGRAMDRIVER_H
#define PROGRAMDRIVER_H

#include <QFile>
#include <QObject>
#include <QJsonObject>

class ModalAnswerer;
class QMainWindow;

// Drives the real program from inside its own process, the way a user
// would: it answers every message box, waits for the main window, presses
// its buttons and reports what it saw on standard output, one JSON object
// per line. It is linked only into a test copy of the program and starts
// when the application object is built; the scenario comes from the
// environment variable VANTOREL_DRIVER:
//   observe   report boxes and the window's start-up state, close the window
//   session   also wait for the window to read the summoner by itself and
//             for the queue panel to show the client's queue list (or that
//             it could not be read), create the three lobbies and fill the
//             practice lobby's seats with bots, the JSON
//             one from VANTOREL_DRIVER_JSON, and report the lobby panel's
//             rows then; with VANTOREL_DRIVER_FRIEND set to a Riot ID,
//             wait before the fill for the lobby panel to show that person,
//             whom the client seats in the practice lobby, and report it;
//             with VANTOREL_DRIVER_SCREENSHOT
//             set to a file, save a picture of the window after the read and
//             report the labels and buttons it shows cut off, and report
//             where the window lies on the screen (as `fit` does); with
//             VANTOREL_DRIVER_LOBBY_SCREENSHOT, another once the practice
//             lobby is filled
//   fit       report the screen, where the window lies on it and what it
//             shows cut off, at start and again at the window's minimum size;
//             with VANTOREL_DRIVER_CLIENT, between the two, wait for the
//             summoner read and create the JSON lobby, and report again with
//             its line
// VANTOREL_DRIVER_CLIENT names the executable of the client to choose in the
// list before the session, as a user picks theirs among several running; it
// may start after the program.
// VANTOREL_DRIVER_OUTPUT names a file for the report instead of standard
// output, which a GUI program under wine lacks. With VANTOREL_DRIVER_HOLD
// set to a file, the session pauses at its end, its window up with the
// filled lobby, until that file exists: time for a screenshot from outside.
class ProgramDriver : public QObject
{
    Q_OBJECT

public:
    explicit ProgramDriver(const QString &scenario, QObject *parent = nullptr);

private:
    void poll();
    void run();
    QMainWindow *mainWindow() const;
    void report(const QJsonObject &line);
    void reportWindowState(const QString &step);
    void reportNewBoxes();
    void reportFit(const QString &step);
    void settleOnScreen();
    void shrinkToMinimum();
    void pressAndWaitForResult(const char *button);
    void chooseClient(const QString &exePath);
    void readSummoner();
    void saveScreenshot(const QString &file);
    void holdUntil(const QString &file);
    void createLobbies();
    void waitForFriend(const QString &riotId);
    void reportFilledLobby();

    QString scenario;
    QFile output;
    ModalAnswerer *answerer;
    int boxesReported = 0;
    bool started = false;
};

#endif
