#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QNetworkReply>

#include "api/clientqueues.h"
#include "api/summonerinfo.h"

struct ClientAnswer;
struct OutcomeLine;
class LobbyManager;
class LockFileReader;
class QueuesPanel;
class Ui_MainWindow;
struct QueueListFailure;

// The one window of the program and the controller behind it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void showAboutDialog();
    void onRefresh();
    void onResult(const QString &result);
    void onRequestFailed(QNetworkReply::NetworkError error, const QString &errorText);
    void onSummonerInfo(const SummonerInfo &info);
    void onChosenClientChanged();
    void askForQueues(const SummonerInfo &info);
    void onQueuesRead(int clientTag, const QList<ClientQueue> &queues);
    void onQueuesFailed(int clientTag, const QueueListFailure &failure);
    void onAnswered(const ClientAnswer &answer);
    void on_btn_getSummonerInfo_clicked();
    void on_btn_createFromJson_clicked();
    void on_btn_createFromQueueId_clicked();
    void on_btn_create5V5Tutorial_clicked();

private:
    bool hasSummonerInfo();
    LobbyManager *ensureLobbyManager();
    QString chosenPath() const;
    bool readSelectedClient();
    void refuse(const QString &title, const QString &text);
    void showOutcome(const OutcomeLine &line);
    void initQueuesPanel();

    Ui_MainWindow *ui;
    LockFileReader *lockFileReader = nullptr;
    LobbyManager *lobbyManager = nullptr;
    SummonerInfo currentSummoner;
    QueuesPanel *queuesPanel = nullptr;
    // The client chosen, by the path shown, and a count of its changes:
    // queue lists are asked for and taken in with the count of the choice
    // they belong to, so that a client chosen before never marks the panel.
    QString clientPath;
    int clientChoice = 0;
    // The choice in which the summoner was last asked for; -1 before.
    int summonerChoice = -1;
};

#endif
