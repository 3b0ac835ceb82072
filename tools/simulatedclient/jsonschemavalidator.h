#ifndef JSONSCHEMAVALIDATOR_H
#define JSONSCHEMAVALIDATOR_H

#include <QJsonObject>
#include <QString>

class QJsonArray;
class QJsonValue;

// Checks JSON values against the client's OpenAPI schema components, with
// the small part of JSON Schema those use: type and integer format ranges,
// minimum, enum, required, additionalProperties, items and $ref, plus the
// relaxation keys x-anyOfRequired (one of these groups of members must be
// present), x-nullable (these members may be null) and x-extraProperties
// (members accepted beside the declared ones).
class JsonSchemaValidator
{
public:
    // `schemas` maps component names to schemas; each entry of `overrides`
    // replaces or adds keys of the component of the same name.
    explicit JsonSchemaValidator(const QJsonObject &schemas, const QJsonObject &overrides = QJsonObject());

    // The client's schema fragment with the relaxations for request
    // bodies, both embedded in this library.
    static JsonSchemaValidator clientSchema();
    // The body of a bot added to a custom lobby (LolLobbyLobbyBotParams),
    // embedded in this library.
    static JsonSchemaValidator botSchema();

    // Empty when the value conforms to the named component; otherwise what
    // is wrong, and where (as a path such as "$.customGameLobby.lobbyName").
    QString validate(const QJsonValue &value, const QString &schemaName) const;

private:
    QString check(const QJsonValue &value, const QJsonObject &schema, const QString &where) const;
    QString checkType(const QJsonValue &value, const QJsonObject &schema, const QString &where) const;
    QString checkObject(const QJsonObject &object, const QJsonObject &schema, const QString &where) const;
    QString checkMember(const QJsonValue &value, const QString &key, const QJsonObject &schema,
                        const QString &where) const;
    QString checkArray(const QJsonArray &array, const QJsonObject &schema, const QString &where) const;

    QJsonObject schemas;
};

#endif
