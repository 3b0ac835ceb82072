#include "ui/queuelabel.h"

#include <QMouseEvent>

QueueLabel::QueueLabel(const QString &text, int queueId)
    : QLabel(text)
    , id(queueId)
{
    setCursor(Qt::PointingHandCursor);
}

// Taken, so that the press does not travel on to the window; the release
// then comes back here wherever the mouse has gone.
void QueueLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

// Like a button: a user who moves off the label before letting go has
// changed their mind.
void QueueLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit picked(id);
    else
        QLabel::mouseReleaseEvent(event);
}
