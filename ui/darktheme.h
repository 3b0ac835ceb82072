#ifndef DARKTHEME_H
#define DARKTHEME_H

class QApplication;

// Gives the whole application the dark look, before any window exists: the
// style sheet of the resource, and the link colours of rich text.
void installDarkTheme(QApplication &app);

#endif
