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

// Fills the empty container with the fixed, read-only queue catalogue.
void populateQueuesPanel(QWidget *container);

#endif
