#include "app/screenfit.h"

#include <QElapsedTimer>
#include <QRect>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

// What the window system adds around the window: the title bar and borders,
// as the window system knows them now. Windows knows them as soon as the
// native window exists; a window manager on X11 tells only once it has put
// its frame around the mapped window.
QMargins frameOf(QWidget *window)
{
    window->winId();
    return window->windowHandle()->frameMargins();
}

// Sizes and places the window's contents so that, with `frame` around
// them, it lies within the available area. The frame is given, not taken
// from the widget, which may not have heard of it yet.
void fitInto(QWidget *window, const QMargins &frame)
{
    const QRect available = window->screen()->availableGeometry();
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = window->size()
                           .expandedTo(window->sizeHint())
                           .boundedTo(room)
                           .expandedTo(window->minimumSizeHint());

    // A window that cannot fit keeps its title bar on the screen.
    const QSize outer = size.grownBy(frame);
    const QPoint corner(available.x() + qMax(0, (available.width() - outer.width()) / 2),
                        available.y() + qMax(0, (available.height() - outer.height()) / 2));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size));
}

// Fits the window again once an X11 window manager has framed it, if the
// frame then reaches past the available area; afterwards the user places
// it. The manager may frame the window without moving it, which tells the
// program nothing, so this looks for a frame for a few seconds after the
// window is shown.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window)
        : QObject(window)
        , window(window)
    {
        watching.start();
        startTimer(50);
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (!window->isVisible())
            return;
        const QMargins frame = window->windowHandle()->frameMargins();
        if (frame.isNull() && watching.elapsed() < givingUpMs)
            return;
        killTimer(event->timerId());
        deleteLater();
        if (!window->screen()->availableGeometry().contains(window->geometry().marginsAdded(frame)))
            fitInto(window, frame);
    }

private:
    static constexpr int givingUpMs = 3000;
    QWidget *window;
    QElapsedTimer watching;
};

} // namespace

void fitOnScreen(QWidget *window)
{
    window->ensurePolished();
    const QMargins frame = frameOf(window);
    fitInto(window, frame);
    if (frame.isNull())
        new FrameWatch(window);
}
