#ifndef VERSION_H
#define VERSION_H

#include <QString>

extern const QString appVersion;

#endif
