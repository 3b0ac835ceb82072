#ifndef LOBBYPANEL_H
#define LOBBYPANEL_H

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "api/lobby.h"

class QLabel;
class QVBoxLayout;

// The client's lobby as the window shows it: a custom lobby's two teams
// seat by seat, a queue lobby's members, or that there is no lobby, or no
// client. It keeps nothing but what it shows: the owner hands it the whole
// lobby at every change, with the names it knows. Rows are made once and
// reused, and only texts that changed are set, so a lobby event every few
// hundred milliseconds costs a few label updates and no new widgets.
//
// Object names, for tests and tools: "lbl_lobbyTitle", "lbl_lobbyStatus"
// (no client, no lobby, or which lobby), and for each of two lists (0: team
// 100 or the members, 1: team 200) "lbl_lobbyHeading_L", per row
// "widget_lobbyRow_L_R" holding "lbl_lobbyName_L_R" and "lbl_lobbyMark_L_R",
// and "lbl_lobbyMore_L" for the rows past maxRows.
class LobbyPanel : public QWidget
{
    Q_OBJECT

public:
    enum class State {
        NoClient, // nothing known
        NoLobby,
        Lobby,
    };

    // The most rows one list shows: a lobby of eight fits, a hostile one
    // with thousands of entries gets a line counting the rest.
    static constexpr int maxRows = 10;
    // At most this much of a name the client sends is laid out; the rest
    // would be cut off anyway.
    static constexpr int nameLimit = 64;

    explicit LobbyPanel(QWidget *parent = nullptr);

    void showNoClient();
    void showNoLobby();
    // `riotIds` maps a puuid to "gameName#tagLine"; `championNames` a
    // champion id to its name in the client's bot list.
    void showLobby(const ClientLobby &lobby, const QHash<QString, QString> &riotIds, const QHash<int, QString> &championNames);

    State state() const { return shown; }

    // Room for a five-a-side custom lobby at all times: the window does
    // not grow when one opens.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The texts it shows, for those who check them.
    static QString titleText();
    static QString noClientText();
    static QString noLobbyText();
    static QString customLobbyText(const QString &name);
    static QString queueLobbyText(int queueId);
    static QString teamHeading(int teamId);
    static QString membersHeading();
    static QString emptySeatText();
    static QString unreadableText();
    static QString unnamedText();
    static QString leaderMark();
    static QString botMark(const QString &difficulty);
    static QString unknownChampionText(int championId);
    static QString moreText(int hidden);

private:
    struct Row
    {
        QWidget *box;
        QLabel *name;
        QLabel *mark;
    };
    struct List
    {
        QWidget *box;
        QVBoxLayout *layout;
        QLabel *heading;
        QLabel *more;
        QList<Row> rows;
    };
    // What one row says.
    struct RowText
    {
        QString name;
        QString mark;
        bool dim = false;    // an empty seat, an entry not read, a name not known yet
        bool local = false;  // the user
        bool leader = false; // the mark is the leader's
    };

    QLabel *newLabel(QWidget *parent, const QString &objectName);
    void showStatus(State state, const QString &text);
    void showList(int index, const QString &heading, int team, const QList<RowText> &rows, int total);
    const Row &row(int list, int index);
    void showRow(const Row &row, const RowText &text);
    static RowText describe(const ClientLobby &lobby, const LobbyParticipant &participant, const QHash<QString, QString> &riotIds,
                            const QHash<int, QString> &championNames);
    int nameBudget(const QLabel *mark) const;
    int reservedHeight() const;

    State shown = State::NoClient;
    QLabel *title;
    QLabel *status;
    List lists[2];
};

#endif
