#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QString>

// The rich text of the about box, version and contact lines filled in.
QString aboutText();

#endif
