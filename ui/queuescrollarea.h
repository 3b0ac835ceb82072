#ifndef QUEUESCROLLAREA_H
#define QUEUESCROLLAREA_H

#include <QScrollArea>

// Holds the queue panel beside the form. It asks for the panel's whole
// height, so that a window with room shows every row, but settles for much
// less: on a low screen (a 1080p laptop at 150 %) the list scrolls instead
// of pushing the window past the screen's edge. It is as wide as the panel
// plus its scroll bar, so that the bar never narrows the rows.
class QueueScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit QueueScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int fittingWidth() const;
};

#endif
