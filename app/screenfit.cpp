#include "app/screenfit.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// What the window system adds around the window: the title bar and borders.
// Windows knows them as soon as the native window exists; a window manager
// on X11 tells only once it has put its frame around the mapped window.
QMargins frameOf(QWidget *window)
{
    window->winId();
    return window->windowHandle()->frameMargins();
}

void fitInto(QWidget *window, const QMargins &frame)
{
    const QRect available = window->screen()->availableGeometry();
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = window->size()
                           .expandedTo(window->sizeHint())
                           .boundedTo(room)
                           .expandedTo(window->minimumSizeHint());
    window->resize(size);

    // A window that cannot fit keeps its title bar on the screen.
    const QSize outer = size.grownBy(frame);
    window->move(available.x() + qMax(0, (available.width() - outer.width()) / 2),
                 available.y() + qMax(0, (available.height() - outer.height()) / 2));
}

// Fits the window again once a window manager has framed it, if the frame
// then reaches past the available area; afterwards the user places it. The
// manager frames the window before it is exposed, and may move it then.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window)
        : QObject(window)
        , window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose && event->type() != QEvent::Move)
            return false;
        const QMargins frame = window->windowHandle()->frameMargins();
        if (frame.isNull())
            return false;
        watched->removeEventFilter(this);
        deleteLater();
        if (!window->screen()->availableGeometry().contains(window->frameGeometry()))
            fitInto(window, frame);
        return false;
    }

private:
    QWidget *window;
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
