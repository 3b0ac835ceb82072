#include "ui/queuescrollarea.h"

#include <QScrollBar>

QueueScrollArea::QueueScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize QueueScrollArea::sizeHint() const
{
    const int panelHeight = widget() ? widget()->sizeHint().height() : 0;
    return QSize(fittingWidth(), panelHeight + 2 * frameWidth());
}

QSize QueueScrollArea::minimumSizeHint() const
{
    return QSize(fittingWidth(), QScrollArea::minimumSizeHint().height());
}

int QueueScrollArea::fittingWidth() const
{
    int panelWidth = 0;
    if (const QWidget *panel = widget())
        panelWidth = qBound(panel->minimumWidth(), panel->sizeHint().width(), panel->maximumWidth());
    return panelWidth + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}
