// The time from the game client sending a lobby event to the window's lobby
// panel showing it, beside the time Qt takes to hand the same message to a
// bare QWebSocket subscribed to the same topic. A person joins the client's
// lobby (a practice-tool lobby, five seats a side) and leaves it again, in
// turn; each event is timed from just before the client makes it, and the
// next comes once it has been seen and the event loop has rested a while.
// The first events, which the window needs to read the person's Riot ID
// once, are not timed. Prints
//   untimed <events> <pause ms>   the events before those timed, and the
//                                 rest between one seen and the next
//   event <ns>     one per event timed: to the panel's row of that person
//                  showing the change (the window), or to the socket's
//                  textMessageReceived (the socket)
//   painted <ns>   the window only, one per event: to the end of the paint
//                  that put the row's new text into the window
//   requests <n>   HTTP requests that reached the client meanwhile
//
//   bench-event-to-panel <window|socket> <events>
//       the simulated client in this process, which makes each event with
//       letJoin() or letLeave() and writes it to the stream at once
//   bench-event-to-panel <window|socket> <events> <client program> <folder>
//       the simulated client's program in a process of its own, in that
//       folder; each event is timed from just before its command ("join
//       NAME#TAG", "leave NAME#TAG") is written to the program's input
//
// The window is the program's MainWindow, under its style sheet, following
// the client at a typed path as a user would have it; its about box is
// answered at once.

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "api/apiaddress.h"
#include "app/clientsession.h"
#include "app/mainwindow.h"
#include "app/screenfit.h"
#include "clientfiles.h"
#include "measure.h"
#include "tests/support/livesession.h"
#include "tools/simulatedclient/clientlockfile.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "ui/darktheme.h"
#include "ui/lobbypanel.h"

extern char **environ;

namespace {

const QString person = QStringLiteral("测试队友#CN1");
const QByteArray practiceToolBody =
    "{\"customGameLobby\":{\"configuration\":{\"gameMode\":\"PRACTICETOOL\",\"mapId\":11,\"mutators\":{\"id\":1},"
    "\"spectatorPolicy\":\"AllAllowed\",\"teamSize\":5},\"lobbyName\":\"测速房间\"},\"isCustom\":true}";
// Joins and leaves before the timed ones: the window reads the person's
// Riot ID at the first join.
const int warmUpEvents = 10;
// The event loop runs this long between one event seen and the next made;
// the client tells a lobby's changes a few hundred milliseconds apart at most.
const int pauseMs = 50;
const int eventTimeoutMs = 5000;
const int setUpTimeoutMs = 30000;

volatile pid_t clientPid = 0;

[[noreturn]] void fail(const char *why)
{
    std::printf("error %s\n", why);
    std::fflush(stdout);
    if (clientPid)
        kill(clientPid, SIGTERM);
    std::_Exit(3);
}

void onSignal(int signalNumber)
{
    if (clientPid)
        kill(clientPid, SIGTERM);
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Runs the event loop until `done` holds; fails after the time-out.
void waitFor(const std::function<bool()> &done, const char *what)
{
    const std::int64_t deadline = Measure::nowNs() + std::int64_t(setUpTimeoutMs) * 1000000;
    while (!done()) {
        if (Measure::nowNs() > deadline)
            fail(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(1000);
    }
}

// ---- the client

class Client
{
public:
    virtual ~Client() = default;
    // Listens, with a lobby made.
    virtual bool start() = 0;
    virtual QString folder() const = 0;
    virtual QString port() const = 0;
    virtual QString password() const = 0;
    virtual bool isSubscribed(const QString &topic) const = 0;
    virtual void join() = 0;
    virtual void leave() = 0;
    // HTTP requests received so far.
    virtual int requests() const = 0;
};

class InProcessClient : public Client
{
public:
    bool start() override
    {
        if (!dir.isValid() || !server.start() || server.lobby().create(practiceToolBody).status != 200)
            return false;
        lockFile = std::make_unique<ClientLockFile>(dir.path());
        return lockFile->write(QCoreApplication::applicationPid(), server.port(), server.password());
    }
    QString folder() const override { return dir.path(); }
    QString port() const override { return QString::number(server.port()); }
    QString password() const override { return server.password(); }
    bool isSubscribed(const QString &topic) const override { return server.subscribedTopics().contains(topic); }
    void join() override
    {
        if (server.letJoin(person).isNull())
            fail("the person could not join");
    }
    void leave() override
    {
        if (!server.letLeave(person))
            fail("the person could not leave");
    }
    int requests() const override { return server.requests().size(); }

private:
    QTemporaryDir dir;
    SimulatedClient server;
    std::unique_ptr<ClientLockFile> lockFile;
};

// The simulated client's program, told what to do on its standard input,
// and recording what it receives.
class ClientProgram : public Client
{
public:
    ClientProgram(const QString &program, const QString &folder)
        : program(program)
        , dir(folder)
        , record(folder + QStringLiteral("/record.jsonl"))
    {
    }
    ~ClientProgram() override
    {
        if (input >= 0)
            close(input);
        if (clientPid) {
            kill(clientPid, SIGTERM);
            waitpid(clientPid, nullptr, 0);
            clientPid = 0;
        }
    }

    bool start() override
    {
        return spawn() && readClientLockfile(dir, &apiPort, &apiPassword) && makeLobby();
    }
    QString folder() const override { return dir; }
    QString port() const override { return apiPort; }
    QString password() const override { return apiPassword; }
    bool isSubscribed(const QString &topic) const override
    {
        for (const QByteArray &line : recorded()) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("wamp")).toString() == QStringLiteral("subscribe")
                && entry.value(QStringLiteral("topic")).toString() == topic)
                return true;
        }
        return false;
    }
    void join() override { send("join " + person.toUtf8() + '\n'); }
    void leave() override { send("leave " + person.toUtf8() + '\n'); }
    int requests() const override { return requestCount(recorded()); }

private:
    bool spawn()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const QByteArray path = QFile::encodeName(program);
        const QByteArray dirArg = QFile::encodeName(dir);
        const QByteArray recordArg = QFile::encodeName(record);
        char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>("--dir"),
                        const_cast<char *>(dirArg.constData()), const_cast<char *>("--record"),
                        const_cast<char *>(recordArg.constData()), nullptr};
        pid_t pid = 0;
        const int error = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[0]);
        input = ends[1];
        if (error != 0)
            return false;
        clientPid = pid;
        return true;
    }

    // The lobby is made as the program makes one, with a POST.
    bool makeLobby()
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/lol-lobby/v2/lobby").arg(apiPort)));
        request.setRawHeader("Authorization", basicAuthorization(apiPassword));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setSslConfiguration(clientTlsConfiguration());
        QNetworkReply *reply = manager.post(request, practiceToolBody);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(setUpTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        const bool made = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        delete reply;
        return made;
    }

    void send(const QByteArray &command)
    {
        if (write(input, command.constData(), size_t(command.size())) != command.size())
            fail("cannot write to the client program");
    }

    QList<QByteArray> recorded() const
    {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    const QString program;
    const QString dir;
    const QString record;
    QString apiPort;
    QString apiPassword;
    int input = -1;
};

// ---- the events, timed

// Makes the events one after the other: a join, a leave, a join…; each is
// over once the side timed has seen it (and, for the window, painted it).
class Events
{
public:
    Events(Client &client, int timed, bool painted)
        : client(client)
        , timed(timed)
        , painted(painted)
    {
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [] { fail("an event was not seen in time"); });
    }

    void begin()
    {
        std::printf("untimed %d %d\n", warmUpEvents, pauseMs);
        make();
    }
    // Whether the event awaited is a join.
    bool joining() const { return made % 2 == 1; }
    bool isAwaited() const { return awaited; }
    bool isPaintAwaited() const { return paintAwaited; }

    // The side timed saw the event awaited at `now`.
    void seen(std::int64_t now)
    {
        if (!awaited)
            return;
        awaited = false;
        seenNs = now - madeAtNs;
        if (painted)
            paintAwaited = true;
        else
            done();
    }
    void paintDone()
    {
        const std::int64_t now = Measure::nowNs();
        if (!paintAwaited)
            return;
        paintAwaited = false;
        paintedNs = now - madeAtNs;
        done();
    }

private:
    void make()
    {
        if (made == warmUpEvents)
            requestsAtStart = client.requests();
        ++made;
        awaited = true;
        timeout.start(eventTimeoutMs);
        madeAtNs = Measure::nowNs();
        if (joining())
            client.join();
        else
            client.leave();
    }

    void done()
    {
        timeout.stop();
        if (made > warmUpEvents) {
            std::printf("event %lld\n", static_cast<long long>(seenNs));
            if (painted)
                std::printf("painted %lld\n", static_cast<long long>(paintedNs));
        }
        if (made == warmUpEvents + timed) {
            std::printf("requests %d\n", client.requests() - requestsAtStart);
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(pauseMs, &timeout, [this] { make(); });
    }

    Client &client;
    const int timed;
    const bool painted;
    QTimer timeout;
    int made = 0;
    int requestsAtStart = 0;
    bool awaited = false;
    bool paintAwaited = false;
    std::int64_t madeAtNs = 0;
    std::int64_t seenNs = 0;
    std::int64_t paintedNs = 0;
};

// ---- the window

// The panel's rows that show the person, visible.
bool panelShowsPerson(const LobbyPanel *panel)
{
    const QList<QLabel *> labels = panel->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) {
        return label->objectName().startsWith(QLatin1String("lbl_lobbyName_")) && label->isVisible()
            && label->text() == person;
    });
}

// Tells the events of the paints of the panel's labels: once a paint pass
// that painted one of them is over, the change is in the window.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(Events &events)
        : events(events)
    {
    }
    void watch(const LobbyPanel *panel)
    {
        for (QLabel *label : panel->findChildren<QLabel *>())
            label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && events.isPaintAwaited() && !passPending) {
            passPending = true;
            QTimer::singleShot(0, this, [this] {
                passPending = false;
                events.paintDone();
            });
        }
        return false;
    }

private:
    Events &events;
    bool passPending = false;
};

// The about box, answered as soon as it is up.
void answerModalBoxes(QTimer *timer)
{
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *box = QApplication::activeModalWidget();
        if (auto *messageBox = qobject_cast<QMessageBox *>(box); messageBox && !messageBox->buttons().isEmpty())
            messageBox->buttons().first()->click();
        else if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
    });
    timer->start(5);
}

int runWindow(Client &client, int timed)
{
    QTimer answerer;
    answerModalBoxes(&answerer);
    MainWindow window;
    fitOnScreen(&window);
    window.show();
    answerer.stop();

    // The client at a typed path: the window follows it once the typing
    // has paused, and no other client of this machine.
    auto *manual = window.findChild<QRadioButton *>(QStringLiteral("rbtn_getPath_manual"));
    auto *path = window.findChild<QLineEdit *>(QStringLiteral("lineEdit_path"));
    auto *panel = window.findChild<LobbyPanel *>();
    if (!manual || !path || !panel)
        fail("the window has no typed path or no lobby panel");
    manual->click();
    path->setText(client.folder() + QStringLiteral("/LeagueClient.exe"));

    const QString topic = SimulatedClient::topicOf(SimulatedClient::lobbyPath);
    ClientSession *session = nullptr;
    waitFor([&] {
        session = window.findChild<ClientSession *>();
        return session && isLive(*session) && session->lobbyState() == ClientSession::LobbyState::Known
            && client.isSubscribed(topic);
    }, "the window did not open the client's event stream and read its lobby");
    // The queue list and the summoner's read settle meanwhile.
    QEventLoop rest;
    QTimer::singleShot(1000, &rest, &QEventLoop::quit);
    rest.exec();

    Events events(client, timed, true);
    PaintWatcher paints(events);
    // After the window's own connection: the panel shows the lobby by now.
    QObject::connect(session, &ClientSession::lobbyChanged, [&] {
        const std::int64_t now = Measure::nowNs();
        if (!events.isAwaited() || panelShowsPerson(panel) != events.joining())
            return;
        events.seen(now);
    });
    // The rows of both teams were made when the window first showed the
    // lobby, as its stream opened.
    paints.watch(panel);
    events.begin();
    return QCoreApplication::exec();
}

// ---- the bare socket

int runSocket(Client &client, int timed)
{
    const QString topic = SimulatedClient::topicOf(SimulatedClient::lobbyPath);
    const QString puuid = SimulatedLobby::puuidOf(person);
    QWebSocket socket;
    socket.setSslConfiguration(clientTlsConfiguration());
    QObject::connect(&socket, &QWebSocket::connected, [&] {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonArray{5, topic}).toJson(QJsonDocument::Compact)));
    });
    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(client.port().toInt());
    url.setPath(QStringLiteral("/"));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", basicAuthorization(client.password()));
    socket.open(request);
    waitFor([&] { return client.isSubscribed(topic); }, "the bare socket did not subscribe");

    Events events(client, timed, false);
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &message) {
        // The time is taken as the message comes; which event it is, after.
        const std::int64_t now = Measure::nowNs();
        if (events.isAwaited() && message.contains(puuid) == events.joining())
            events.seen(now);
    });
    events.begin();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installDarkTheme(app);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signalNumber, onSignal);

    const QStringList args = QCoreApplication::arguments();
    const QString side = args.value(1);
    const int timed = args.value(2).toInt();
    if ((side != QLatin1String("window") && side != QLatin1String("socket")) || timed <= 0
        || (args.size() != 3 && args.size() != 5)) {
        std::fputs("usage: bench-event-to-panel <window|socket> <events> [<client program> <folder>]\n", stderr);
        return 2;
    }
    std::unique_ptr<Client> client;
    if (args.size() == 5)
        client = std::make_unique<ClientProgram>(args.at(3), args.at(4));
    else
        client = std::make_unique<InProcessClient>();
    if (!client->start())
        fail("the simulated client did not start, or made no lobby");
    return side == QLatin1String("window") ? runWindow(*client, timed) : runSocket(*client, timed);
}
