#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

// What a test saw of one modal message box before it answered it.
struct SeenBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QPointer<QWidget> parent;
    bool hadParent = false;
};

// Answers modal message boxes the way a user would: while it lives, it
// looks for the active modal widget from a timer (modal boxes run their own
// event loop, which keeps the timer going), records each message box and
// presses its first button. Other modal dialogs are rejected.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    // Looks every `intervalMs`; 0 answers a box as soon as its own event
    // loop first turns, for tests that meet thousands of boxes.
    explicit ModalAnswerer(QObject *parent = nullptr, int intervalMs = 5);

    const QList<SeenBox> &boxes() const { return seen; }
    int count() const { return seen.size(); }
    void clear() { seen.clear(); }

    // Runs the event loop until `n` boxes in all have been answered or the
    // time is up; true when they have.
    bool waitForBoxes(int n, int timeoutMs = 5000);

signals:
    // While the box is still open, before it is answered.
    void boxSeen(const SeenBox &box);

private:
    void poll();

    QTimer timer;
    QList<SeenBox> seen;
};

#endif
