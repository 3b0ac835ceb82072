#ifndef CLIENTQUEUES_H
#define CLIENTQUEUES_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One queue as the client lists it (GET /lol-game-queues/v1/queues), with
// the members that tell whether it can be played now. The client answers
// in its own language, a Chinese client in Chinese.
struct ClientQueue
{
    enum class Availability {
        Available,
        PlatformDisabled,       // switched off for now: a rotating or retired mode
        DoesntMeetRequirements, // closed to this account (level, champions)
        Unrecognised,           // a state this program does not know
    };

    int id = 0;
    QString name;        // trimmed; may be empty
    QString description; // trimmed; tells apart queues of one name
    Availability availability = Availability::Unrecognised;
    // The client's own switches; clients before 2024 do not send them, and
    // a switch that is not sent is not off.
    bool isVisible = true;
    bool isEnabled = true;

    // What the client lets a user play: Available, and neither switch off.
    bool offered() const { return availability == Availability::Available && isVisible && isEnabled; }
};

// Decodes the client's queue list: a JSON array of queue objects. Nothing
// when the body is not a JSON array. An entry that is not an object, whose
// "id" is not a whole 32-bit number, whose "name", "description" or
// "queueAvailability" is missing or not text, or whose "isVisible" or
// "isEnabled" is there but not true or false, is skipped; the others keep
// the client's order, ids repeated included.
std::optional<QList<ClientQueue>> decodeQueues(const QByteArray &body);

#endif
