/*
 * Polls for the active modal widget and closes it from within its own event loop, so the code
 * under test continues past a blocking dialog.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>

ModalAnswerer::ModalAnswerer(QObject *parent, int intervalMs)
    : QObject(parent)
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer.start(intervalMs);
}

bool ModalAnswerer::waitForBoxes(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Boxes recorded earlier count too: with two already seen, n = 3 waits for one more.
    while (seen.size() < n && !deadline.hasExpired())
        QTest::qWait(5);
    return seen.size() >= n;
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        SeenBox s;
        s.icon = box->icon();
        s.title = box->windowTitle();
        s.text = box->text();
        s.buttons = box->standardButtons();
        s.parent = box->parentWidget();
        // Kept apart from the QPointer, which turns null once the parent is destroyed.
        s.hadParent = box->parentWidget() != nullptr;
        seen.append(s);
        emit boxSeen(s);
        const QList<QAbstractButton *> buttons = box->buttons();
        if (!buttons.isEmpty())
            buttons.first()->click();
        else
            box->reject();
        // A message box is a QDialog too, so falling through would reject it after its click.
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}
