#ifndef RESOURCEEVENT_H
#define RESOURCEEVENT_H

#include <QString>

// What happened to one of the client's resources, as its event stream
// names it in "eventType".
enum class ResourceEvent { Create, Update, Delete };

inline QString eventTypeName(ResourceEvent event)
{
    switch (event) {
    case ResourceEvent::Create:
        return QStringLiteral("Create");
    case ResourceEvent::Delete:
        return QStringLiteral("Delete");
    case ResourceEvent::Update:
        break;
    }
    return QStringLiteral("Update");
}

#endif
