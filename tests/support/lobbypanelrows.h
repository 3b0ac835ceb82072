#ifndef LOBBYPANELROWS_H
#define LOBBYPANELROWS_H

#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

// One row of the lobby panel as it shows: the name and the mark beside it
// as drawn (cut to fit), and the looks the theme gives them.
struct LobbyPanelRow
{
    QString name;
    QString mark;        // empty when the row has none
    bool dim = false;    // an empty seat, an entry not read, a person without a name
    bool local = false;  // the user
    bool leader = false; // the mark is the leader's
};

// The rows that list `list` of the lobby panel `panel` shows (0: team 100
// or the members, 1: team 200), found by the object names the panel gives
// them; none while the list is hidden.
inline QList<LobbyPanelRow> lobbyPanelRows(const QWidget *panel, int list)
{
    QList<LobbyPanelRow> rows;
    for (int number = 0;; ++number) {
        const QString place = QStringLiteral("%1_%2").arg(list).arg(number);
        const auto *box = panel->findChild<QWidget *>(QStringLiteral("widget_lobbyRow_") + place);
        if (!box)
            return rows;
        // A hidden list hides its rows too.
        if (!box->isVisibleTo(panel))
            continue;
        const auto *name = box->findChild<QLabel *>(QStringLiteral("lbl_lobbyName_") + place);
        const auto *mark = box->findChild<QLabel *>(QStringLiteral("lbl_lobbyMark_") + place);
        const bool marked = mark->isVisibleTo(panel);
        rows.append({name->text(), marked ? mark->text() : QString(), name->property("dim").toBool(),
                     name->property("local").toBool(), marked && mark->property("leader").toBool()});
    }
}

#endif
