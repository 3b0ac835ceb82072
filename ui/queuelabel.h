#ifndef QUEUELABEL_H
#define QUEUELABEL_H

#include <QLabel>

// A cell of a queue row in the queue panel, its name or its number. A
// click on it picks the row's queue; the pointing hand and, in the style
// sheet, a hover shade tell the user so.
class QueueLabel : public QLabel
{
    Q_OBJECT

public:
    QueueLabel(const QString &text, int queueId);

signals:
    void picked(int queueId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int id;
};

#endif
