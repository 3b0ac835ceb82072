#ifndef QUEUESPANEL_H
#define QUEUESPANEL_H

#include <QString>

class QWidget;

// One row of the queue catalogue: a queue's display name and its number.
struct QueuesInfo
{
    QString name;
    int id;
};

// Fills the empty container with the fixed queue catalogue. Its rows are
// QueueLabels, whose signal picked() tells which queue a click chose.
void populateQueuesPanel(QWidget *container);

#endif
