#ifndef LOGCATCHER_H
#define LOGCATCHER_H

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Takes over Qt's message output while it lives. The program writes every
// reply body to the debug log, and a body may be 64 MB: each message goes
// on to the previous handler (the test log) cut to a few hundred
// characters, and only the length and the end of each are kept.
// Messages are also searched for secrets that must not be logged.
class LogCatcher
{
public:
    LogCatcher()
    {
        current = this;
        previous = qInstallMessageHandler(&LogCatcher::handle);
    }
    ~LogCatcher()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    LogCatcher(const LogCatcher &) = delete;
    LogCatcher &operator=(const LogCatcher &) = delete;

    void watchFor(const QString &secret) { secrets.append(secret); }

    bool leaked() const { return secretSeen; }
    // Whether one message holds `text` whole, at its end.
    bool carries(const QString &text) const
    {
        for (const Seen &message : seen) {
            if (message.size >= text.size() && message.tail.endsWith(text.right(tailSize)))
                return true;
        }
        return false;
    }

private:
    static constexpr int passedOn = 300;
    static constexpr int tailSize = 100;

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCatcher *self = current;
        QMutexLocker locker(&self->mutex); // the network thread may log too
        for (const QString &secret : qAsConst(self->secrets))
            self->secretSeen = self->secretSeen || message.contains(secret);
        self->seen.append({message.size(), message.right(tailSize)});
        if (!self->previous)
            return;
        if (message.size() <= passedOn)
            self->previous(type, context, message);
        else
            self->previous(type, context, message.left(passedOn) + QStringLiteral("… (%1 characters)").arg(message.size()));
    }

    static inline LogCatcher *current = nullptr;
    QtMessageHandler previous = nullptr;
    QMutex mutex;
    QStringList secrets;
    bool secretSeen = false;
    struct Seen
    {
        int size;
        QString tail;
    };
    QList<Seen> seen;
};

#endif
