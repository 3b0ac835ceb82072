#ifndef SCREENFIT_H
#define SCREENFIT_H

class QWidget;

// Sizes a window that is about to be shown for the screen it opens on: as
// large as it asks to be, but no larger than the screen's available area
// (the screen less its task bar) less the frame the window system adds,
// and never smaller than its contents need; then centres it in that area,
// so that every button can be reached.
void fitOnScreen(QWidget *window);

#endif
