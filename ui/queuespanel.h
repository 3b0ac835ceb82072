#ifndef QUEUESPANEL_H
#define QUEUESPANEL_H

#include "ui/queuecatalogue.h"

#include <QList>
#include <QObject>

#include <limits>

class QGridLayout;
class QLabel;
class QueueLabel;
class QWidget;

// The queue panel in its container: the fixed rows, and once a client's
// queue list is read, their marks, a third group "客户端提供" with what the
// client offers beyond them, or a line saying the list could not be read.
// Rows are QueueLabels; a click on one is reported through picked(). It
// lives as a child of its container.
class QueuesPanel : public QObject
{
    Q_OBJECT

public:
    enum class ClientState {
        None,   // the fixed rows alone
        Listed, // marked by the client's list
        Failed, // the list could not be read
    };

    // The most rows of the client's offers shown: a client offers a few
    // dozen, and thousands of rows would hold up the window for seconds. A
    // line under them counts the rest.
    static constexpr int maxOfferRows = 100;

    explicit QueuesPanel(QWidget *container);

    // The highest queue number the window can send; higher ones are not
    // offered as rows.
    void setHighestQueueId(int id) { highestId = id; }

    void showClientQueues(const QList<ClientQueue> &queues);
    void showClientFailure(const QString &reason);
    void forgetClient();

    ClientState clientState() const;
    const QueueCatalogue &catalogue() const { return model; }

signals:
    void picked(int queueId);
    // The marks, the third group or the failure line came or went.
    void clientStateChanged();

private:
    struct FixedRow
    {
        QueueLabel *name;
        QueueLabel *number;
        int id;
    };

    int addFixedGroup(int row, const QueueCatalogue::Group &group);
    QueueLabel *newRowLabel(const QString &text, int id);
    void addSpanningLine(int row, QLabel *label);
    void markFixedRows();
    void addOfferRows();
    int nameWidthBudget() const;
    void removeClientRows();

    QWidget *container;
    QGridLayout *grid;
    QueueCatalogue model;
    QList<FixedRow> fixedRows;
    QList<QWidget *> clientRows;
    int firstClientRow = 0;
    int highestId = std::numeric_limits<int>::max();
};

// Fills the empty container with the fixed queue catalogue; the panel that
// keeps it is returned, owned by the container.
QueuesPanel *populateQueuesPanel(QWidget *container);

#endif
