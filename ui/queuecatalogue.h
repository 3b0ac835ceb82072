#ifndef QUEUECATALOGUE_H
#define QUEUECATALOGUE_H

#include "api/clientqueues.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

// One row of the queue catalogue: a queue's display name and its number.
struct QueuesInfo
{
    QString name;
    int id;
};

// What the queue panel knows: its fixed rows, and what the client the user
// reads says of them. The fixed rows are a reference list of long standing
// and stay as they are; the client's list, once read, marks each of them
// and adds the queues it offers beyond them. The fixed rows' names are in
// the window's language; the client's are as the client gives them. Qt
// Core alone.
class QueueCatalogue
{
    Q_DECLARE_TR_FUNCTIONS(QueueCatalogue)

public:
    struct Group
    {
        QString title;
        QList<QueuesInfo> queues;
    };

    // What the client's list says of a queue.
    enum class Mark {
        NoList,      // no list read from the client
        Offered,     // listed, Available, neither switch off
        SwitchedOff, // PlatformDisabled, a switch off, or a state this program does not know
        NotAllowed,  // DoesntMeetRequirements: closed to this account
        Unlisted,    // not in the client's list
    };

    // The two groups of fixed rows, in the order they are shown, in the
    // language of the translation installed now.
    static QList<Group> fixedGroups();

    // The list of the client just read replaces whatever was known before.
    void setClientQueues(const QList<ClientQueue> &queues);
    // The client's list could not be read, for `reason`.
    void setClientFailure(const QString &reason);
    // Back to the fixed rows alone: the client is not the one read.
    void forgetClient();

    bool hasClientList() const { return listRead; }
    QString failure() const { return failureReason; }

    Mark mark(int id) const;
    // The client's name of the queue, its description added where another
    // queue of the list has that name too, or the description alone where
    // the name is empty; empty when the client has neither.
    QString clientName(int id) const;
    // The queue's name as the user knows it: the client's where its list
    // has one, otherwise the fixed row's; empty when neither knows the queue.
    QString queueName(int id) const;
    // The queues the client offers beyond the fixed rows, by id, with the
    // client's names; only ids from 0 to `highestId`, the numbers the
    // window can send.
    QList<QueuesInfo> clientOffers(int highestId) const;

private:
    QString nameOf(const ClientQueue &queue) const;

    QList<ClientQueue> clientQueues; // the first entry of each id
    QHash<int, int> indexById;
    QHash<QString, int> nameCounts;
    bool listRead = false;
    QString failureReason;
};

#endif
