#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QNetworkReply>

#include "api/summonerinfo.h"

class LobbyManager;
class LockFileReader;
class Ui_MainWindow;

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
    void on_btn_getSummonerInfo_clicked();
    void on_btn_createFromJson_clicked();
    void on_btn_createFromQueueId_clicked();
    void on_btn_create5V5Tutorial_clicked();

private:
    bool hasSummonerInfo();
    LobbyManager *ensureLobbyManager();
    bool readSelectedClient();
    void initQueuesPanel();

    Ui_MainWindow *ui;
    LockFileReader *lockFileReader = nullptr;
    LobbyManager *lobbyManager = nullptr;
    SummonerInfo currentSummoner;
};

#endif
