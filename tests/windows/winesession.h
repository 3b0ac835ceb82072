#ifndef WINESESSION_H
#define WINESESSION_H

#include <QProcessEnvironment>
#include <QString>

#include "drivenrun.h"

// What the tests of the Windows program share: a Linux path as wine hands
// it to a Windows program, and the environment of the driven copy's session.

// Wine's drive Z: is the root of the Unix file system.
inline QString windowsPath(const QString &path)
{
    return QStringLiteral("Z:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The driven program's whole session (tests/driver) against the client at
// `clientExe`, as the program's own search lists it; its report goes to the
// Linux file `output`. With a `hold` file, the session waits after the
// summoner is read, window up, until that file exists.
inline QProcessEnvironment drivenSessionEnvironment(const QString &clientExe, const QString &output,
                                                    const QString &hold = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOREL_DRIVER"), QStringLiteral("session"));
    env.insert(QStringLiteral("VANTOREL_DRIVER_JSON"), QString::fromUtf8(sessionJson()));
    env.insert(QStringLiteral("VANTOREL_DRIVER_CLIENT"), clientExe);
    env.insert(QStringLiteral("VANTOREL_DRIVER_OUTPUT"), windowsPath(output));
    if (!hold.isEmpty())
        env.insert(QStringLiteral("VANTOREL_DRIVER_HOLD"), windowsPath(hold));
    return env;
}

#endif
