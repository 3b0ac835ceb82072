#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QString>

// The about box's title.
QString aboutTitle();

// The rich text of the about box, version and contact lines filled in.
QString aboutText();

#endif
