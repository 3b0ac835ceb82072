#include "ui/lobbypanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>

#include "api/botfill.h"
#include "ui/cuttofit.h"

namespace {

// As wide as the longest Riot ID of Chinese characters with its leader's
// mark; longer names end in "…" and their tool tip holds them.
constexpr int panelWidth = 240;
constexpr int panelSpacing = 4;
constexpr int listSpacing = 1;
// A row's name is indented under its list's heading.
const QMargins rowMargins(6, 0, 4, 0);
constexpr int rowSpacing = 6;
// A five-a-side custom lobby always has room.
constexpr int reservedSeats = 5;

// Styled by the theme through dynamic properties: a change of one is a
// new polish, so it is made only when the value changes.
void setLook(QWidget *widget, const char *name, const QVariant &value)
{
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setShown(QWidget *widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

// What the client sends, on one line and no longer than a row can show.
QString clientText(const QString &text)
{
    return cutToFit(text, LobbyPanel::nameLimit);
}

// Tool tips are rich text once one looks like markup: this one always is,
// and the client's text in it is escaped.
QString plainToolTip(const QString &text)
{
    return text.isEmpty() ? QString() : QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// Sets the text elided to `width`, the whole of it in the tool tip and the
// accessible name when it had to be cut.
void setElidedText(QLabel *label, const QString &text, int width)
{
    label->ensurePolished();
    const QString elided = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
    label->setText(elided);
    const QString tip = elided == text ? QString() : plainToolTip(text);
    if (label->toolTip() != tip)
        label->setToolTip(tip);
    if (label->accessibleName() != text)
        label->setAccessibleName(text);
}

} // namespace

LobbyPanel::LobbyPanel(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(panelSpacing);

    title = newLabel(this, QStringLiteral("lbl_lobbyTitle"));
    title->setText(titleText());
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("heading", true);
    layout->addWidget(title);
    status = newLabel(this, QStringLiteral("lbl_lobbyStatus"));
    status->setContentsMargins(rowMargins);
    layout->addWidget(status);

    for (int i = 0; i < 2; ++i) {
        List &list = lists[i];
        list.box = new QWidget(this);
        list.box->setObjectName(QStringLiteral("widget_lobbyList_%1").arg(i));
        list.layout = new QVBoxLayout(list.box);
        list.layout->setContentsMargins(0, 0, 0, 0);
        list.layout->setSpacing(listSpacing);
        list.heading = newLabel(list.box, QStringLiteral("lbl_lobbyHeading_%1").arg(i));
        list.heading->setAlignment(Qt::AlignCenter);
        list.heading->setProperty("heading", true);
        list.layout->addWidget(list.heading);
        list.more = newLabel(list.box, QStringLiteral("lbl_lobbyMore_%1").arg(i));
        list.more->setContentsMargins(rowMargins);
        list.more->setProperty("dim", true);
        list.more->hide();
        list.layout->addWidget(list.more);
        list.box->hide();
        layout->addWidget(list.box);
    }
    layout->addStretch(1);
    showNoClient();
}

QLabel *LobbyPanel::newLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Names come from the client: never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString LobbyPanel::titleText()
{
    return tr("房间");
}

// A dash in every language: nothing to translate.
QString LobbyPanel::noClientText()
{
    return QStringLiteral("—");
}

QString LobbyPanel::noLobbyText()
{
    return tr("未在房间中");
}

QString LobbyPanel::customLobbyText(const QString &name)
{
    return name.isEmpty() ? tr("自定义房间") : tr("自定义房间：%1").arg(name);
}

QString LobbyPanel::queueLobbyText(int queueId)
{
    return tr("队列 %1").arg(queueId);
}

QString LobbyPanel::teamHeading(int teamId)
{
    return teamId == 200 ? tr("红色方") : tr("蓝色方");
}

QString LobbyPanel::membersHeading()
{
    return tr("成员");
}

QString LobbyPanel::emptySeatText()
{
    return tr("空位");
}

QString LobbyPanel::unreadableText()
{
    return tr("无法识别");
}

QString LobbyPanel::unnamedText()
{
    return tr("玩家");
}

QString LobbyPanel::leaderMark()
{
    return tr("房主");
}

QString LobbyPanel::botMark(const QString &difficulty)
{
    if (difficulty.isEmpty() || difficulty == QLatin1String("NONE"))
        return tr("人机");
    return tr("人机 · %1").arg(difficultyName(clientText(difficulty)));
}

QString LobbyPanel::unknownChampionText(int championId)
{
    return tr("英雄 %1").arg(championId);
}

QString LobbyPanel::moreText(int hidden)
{
    return tr("另有 %n 位未列出", nullptr, hidden);
}

void LobbyPanel::showNoClient()
{
    showStatus(State::NoClient, noClientText());
}

void LobbyPanel::showNoLobby()
{
    showStatus(State::NoLobby, noLobbyText());
}

void LobbyPanel::showStatus(State state, const QString &text)
{
    shown = state;
    setElidedText(status, text, panelWidth - rowMargins.left() - rowMargins.right());
    if (state != State::Lobby) {
        for (const List &list : lists)
            setShown(list.box, false);
    }
}

void LobbyPanel::showLobby(const ClientLobby &lobby, const QHash<QString, QString> &riotIds,
                           const QHash<int, QString> &championNames)
{
    showStatus(State::Lobby, lobby.isCustom ? customLobbyText(clientText(lobby.customLobbyName))
                                            : queueLobbyText(lobby.queueId));
    // Rows for the first entries alone: a list may be of any length.
    const auto rowsOf = [&](const QList<LobbyParticipant> &entries, int seats) {
        QList<RowText> rows;
        for (int i = 0; i < std::min(seats, maxRows); ++i) {
            if (i < entries.size()) {
                rows.append(describe(lobby, entries.at(i), riotIds, championNames));
            } else {
                RowText empty;
                empty.name = emptySeatText();
                empty.dim = true;
                rows.append(empty);
            }
        }
        return rows;
    };
    if (lobby.isCustom) {
        for (int i = 0; i < 2; ++i) {
            const int teamId = i == 0 ? 100 : 200;
            const QList<LobbyParticipant> &team = lobby.team(teamId);
            // More seated than seats: each of them is shown.
            const int seats = std::max(lobby.maxTeamSize, int(team.size()));
            showList(i, teamHeading(teamId), teamId, rowsOf(team, seats), seats);
        }
    } else {
        showList(0, membersHeading(), 0, rowsOf(lobby.members, lobby.members.size()), lobby.members.size());
        setShown(lists[1].box, false);
    }
}

// The list's rows as given, and a line for the `total` less those shown.
void LobbyPanel::showList(int index, const QString &heading, int team, const QList<RowText> &rows, int total)
{
    List &list = lists[index];
    list.heading->setText(heading);
    setLook(list.heading, "team", team == 0 ? QString() : QString::number(team));
    for (int i = 0; i < rows.size(); ++i)
        showRow(row(index, i), rows.at(i));
    for (int i = rows.size(); i < list.rows.size(); ++i)
        setShown(list.rows.at(i).box, false);
    const int hidden = total - rows.size();
    if (hidden > 0)
        list.more->setText(moreText(hidden));
    setShown(list.more, hidden > 0);
    setShown(list.box, true);
}

// The list's row, made the first time it is needed, and kept.
const LobbyPanel::Row &LobbyPanel::row(int list, int index)
{
    List &owner = lists[list];
    while (owner.rows.size() <= index) {
        const int number = owner.rows.size();
        Row row;
        row.box = new QWidget(owner.box);
        row.box->setObjectName(QStringLiteral("widget_lobbyRow_%1_%2").arg(list).arg(number));
        auto *layout = new QHBoxLayout(row.box);
        layout->setContentsMargins(rowMargins);
        layout->setSpacing(rowSpacing);
        row.name = newLabel(row.box, QStringLiteral("lbl_lobbyName_%1_%2").arg(list).arg(number));
        // The name takes what the mark leaves, elided to fit it: a long
        // name never widens the panel.
        row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.mark = newLabel(row.box, QStringLiteral("lbl_lobbyMark_%1_%2").arg(list).arg(number));
        row.mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row.mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(row.name, 1);
        layout->addWidget(row.mark);
        // Before the line that counts the rest.
        owner.layout->insertWidget(owner.layout->indexOf(owner.more), row.box);
        owner.rows.append(row);
    }
    return owner.rows.at(index);
}

void LobbyPanel::showRow(const Row &row, const RowText &text)
{
    setLook(row.name, "dim", text.dim);
    setLook(row.name, "local", text.local);
    setLook(row.mark, "leader", text.leader);
    setLook(row.mark, "dim", !text.leader);
    // A mark takes at most half the row: the name keeps the rest.
    setElidedText(row.mark, text.mark, nameBudget(nullptr) / 2);
    setShown(row.mark, !text.mark.isEmpty());
    setElidedText(row.name, text.name, nameBudget(text.mark.isEmpty() ? nullptr : row.mark));
    setShown(row.box, true);
}

LobbyPanel::RowText LobbyPanel::describe(const ClientLobby &lobby, const LobbyParticipant &participant,
                                         const QHash<QString, QString> &riotIds, const QHash<int, QString> &championNames)
{
    RowText text;
    if (!participant.readable) {
        text.name = unreadableText();
        text.dim = true;
        return text;
    }
    if (participant.isBot) {
        const QString champion = clientText(championNames.value(participant.botChampionId));
        text.name = champion.isEmpty() ? unknownChampionText(participant.botChampionId) : champion;
        text.mark = botMark(participant.botDifficulty);
        return text;
    }
    // The Riot ID once the window has read it, the name the client gave
    // meanwhile, and never the puuid.
    const QString riotId = participant.puuid.isEmpty() ? QString() : clientText(riotIds.value(participant.puuid));
    const QString summonerName = clientText(participant.summonerName);
    text.name = !riotId.isEmpty() ? riotId : summonerName;
    if (text.name.isEmpty()) {
        text.name = unnamedText();
        text.dim = true;
    }
    text.local = lobby.isLocal(participant);
    if (participant.isLeader) {
        text.mark = leaderMark();
        text.leader = true;
    }
    return text;
}

// The width a row's name may take: the panel's, less the row's margins and
// its mark.
int LobbyPanel::nameBudget(const QLabel *mark) const
{
    int budget = panelWidth - rowMargins.left() - rowMargins.right();
    if (mark) {
        mark->ensurePolished();
        budget -= rowSpacing + mark->sizeHint().width();
    }
    return std::max(0, budget);
}

int LobbyPanel::reservedHeight() const
{
    title->ensurePolished();
    status->ensurePolished();
    const int heading = title->sizeHint().height();
    const int line = status->sizeHint().height();
    const int list = heading + reservedSeats * (listSpacing + line);
    return heading + panelSpacing + line + 2 * (panelSpacing + list);
}

QSize LobbyPanel::minimumSizeHint() const
{
    const QSize own = QWidget::minimumSizeHint();
    return QSize(own.width(), std::max(own.height(), reservedHeight()));
}

QSize LobbyPanel::sizeHint() const
{
    const QSize own = QWidget::sizeHint();
    return QSize(own.width(), std::max(own.height(), reservedHeight()));
}
