#include "ui/wrappedlabel.h"

#include <QResizeEvent>

WrappedLabel::WrappedLabel(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

QSize WrappedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // Empty, a line's height all the same, so that the first text moves
    // nothing below it.
    const int lineHeight = fontMetrics().height() + 2 * (margin() + frameWidth());
    const int needed = text().isEmpty() || width() <= 0 ? lineHeight : heightForWidth(width());
    size.setHeight(qMax(needed, lineHeight));
    return size;
}

void WrappedLabel::setWrappedText(const QString &text)
{
    setText(text);
    updateGeometry();
}

void WrappedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The lines the text wraps into follow the width.
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}
