#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QNetworkReply>
#include <QPointer>

#include <optional>

#include "api/clientqueues.h"
#include "api/summonerinfo.h"
#include "app/clientsession.h"
#include "app/clientwatcher.h"

struct BotDifficulty;
struct BotFillResult;
struct ClientCredentials;
struct ClientReply;
class LockFileReader;
struct OutcomeLine;
class QueuesPanel;
class Ui_MainWindow;

// The one window of the program: the view of the client followed, and the
// handlers of its presses. The client is found and watched by the
// ClientWatcher, and each run of it is a ClientSession, whose state the
// window shows without keeping a copy.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void showAboutDialog();
    void onRefresh();
    void onPathChosen();
    void showPathList();
    void onWatcherStateChanged(ClientWatcher::State state);
    void onRunStarted(const ClientCredentials &credentials);
    void onRunEnded();
    void onSessionPhaseChanged(ClientSession::Phase phase);
    void onSummonerChanged(bool news);
    void showLobby();
    void showGameflowPhase();
    void onSummonerAnswered(const ClientReply &reply, bool pressed);
    void onLobbyAnswered(const ClientReply &reply, std::optional<int> askedQueue);
    void onQueuesRead(const QList<ClientQueue> &queues);
    void onQueuesFailed(const ClientReply &reply);
    void onBotsFilled(const BotFillResult &result);
    void showBotDifficulties(const QList<BotDifficulty> &difficulties);
    void onBotDifficultiesFailed(const ClientReply &reply);
    void on_btn_getSummonerInfo_clicked();
    void on_btn_createFromJson_clicked();
    void on_btn_createFromQueueId_clicked();
    void on_btn_create5V5Tutorial_clicked();
    void on_btn_fillBots_clicked();

private:
    bool hasSummonerInfo();
    bool readyToCreate();
    QString chosenPath() const;
    bool readSelectedClient();
    void refuse(const QString &title, const QString &text, QWidget *parent);
    void showSummoner();
    void showSummonerAnswer(const ClientReply &reply);
    void showAnswer(const ClientReply &reply);
    void showOutcome(const OutcomeLine &line);
    int timeoutSeconds() const;
    void initQueuesPanel();

    Ui_MainWindow *ui;
    ClientWatcher *watcher;
    LockFileReader *lockFileReader;
    // The run followed now; none while no client's credentials are known.
    QPointer<ClientSession> session;
    int runs = 0;
    QueuesPanel *queuesPanel = nullptr;
    // Counts the outcome line's texts: a box's event loop may let another
    // through, which the press that opened the box does not overwrite.
    int outcomesShown = 0;
    bool pressing = false; // a press reads the client's credentials
    bool followingBegun = false;
};

#endif
