#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QNetworkReply>

#include "api/clientqueues.h"
#include "api/summonerinfo.h"
#include "app/chosenclient.h"

struct BotDifficulty;
struct BotFillResult;
struct ClientAnswer;
struct ClientCredentials;
struct ClientReply;
struct OutcomeLine;
class QueuesPanel;
class Ui_MainWindow;
struct QueueListFailure;

// The one window of the program: the view of the client chosen, and the
// handlers of its presses. The client itself, found, read and followed, is
// the ChosenClient's.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void showAboutDialog();
    void onRefresh();
    void onSummonerInfo(const SummonerInfo &info);
    void onPathChosen();
    void showPathList();
    void onRunChanged();
    void onPhaseChanged(ChosenClient::Phase phase);
    void onSummonerAnswered(const ClientAnswer &answer, bool automatic);
    void onLobbyAnswered(const ClientAnswer &answer);
    void onQueuesRead(const QList<ClientQueue> &queues);
    void onQueuesFailed(const QueueListFailure &failure);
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
    void showSummoner(const SummonerInfo &info);
    void showAnswer(const QByteArray &body, QNetworkReply::NetworkError error, const QString &errorText);
    void showOutcome(const OutcomeLine &line);
    int timeoutSeconds();
    void initQueuesPanel();

    Ui_MainWindow *ui;
    ChosenClient *chosen = nullptr;
    SummonerInfo currentSummoner;
    QueuesPanel *queuesPanel = nullptr;
};

#endif
