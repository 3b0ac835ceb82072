#ifndef WIDGETLOOKUP_H
#define WIDGETLOOKUP_H

#include <QWidget>

// The window's widget of that object name; a test without it cannot go on.
template<typename T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

#endif
