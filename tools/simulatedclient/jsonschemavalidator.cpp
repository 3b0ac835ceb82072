#include "tools/simulatedclient/jsonschemavalidator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

// Resources of a static library are registered by hand.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(lcuschema);
}

namespace {

const QString refPrefix = QStringLiteral("#/components/schemas/");

QJsonObject readResource(const QString &name)
{
    QFile file(QStringLiteral(":/lcu-schema/") + name);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool containsAll(const QJsonObject &object, const QJsonArray &keys)
{
    for (const QJsonValue &key : keys) {
        if (!object.contains(key.toString()))
            return false;
    }
    return true;
}

bool inFormatRange(double number, const QString &format)
{
    if (format == QLatin1String("int32"))
        return number >= -2147483648.0 && number <= 2147483647.0;
    if (format == QLatin1String("uint32"))
        return number >= 0 && number <= 4294967295.0;
    if (format == QLatin1String("int64"))
        return number >= -9223372036854775808.0 && number < 9223372036854775808.0;
    if (format == QLatin1String("uint64"))
        return number >= 0 && number < 18446744073709551616.0;
    return true;
}

QString checkInteger(const QJsonValue &value, const QJsonObject &schema, const QString &where)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number)
        return where + QStringLiteral(": expected an integer");
    const QString format = schema.value(QStringLiteral("format")).toString();
    if (!inFormatRange(number, format))
        return where + QStringLiteral(": out of range for ") + format;
    const QJsonValue minimum = schema.value(QStringLiteral("minimum"));
    if (minimum.isDouble() && number < minimum.toDouble())
        return where + QStringLiteral(": below the minimum");
    return QString();
}

} // namespace

JsonSchemaValidator::JsonSchemaValidator(const QJsonObject &schemas, const QJsonObject &overrides)
    : schemas(schemas)
{
    for (auto override = overrides.begin(); override != overrides.end(); ++override) {
        QJsonObject schema = this->schemas.value(override.key()).toObject();
        const QJsonObject keys = override.value().toObject();
        for (auto key = keys.begin(); key != keys.end(); ++key)
            schema.insert(key.key(), key.value());
        this->schemas.insert(override.key(), schema);
    }
}

JsonSchemaValidator JsonSchemaValidator::clientSchema()
{
    initSchemaResources();
    const QJsonObject relaxations = readResource(QStringLiteral("relaxations.json"));
    const QJsonObject base = readResource(relaxations.value(QStringLiteral("base")).toString());
    const QJsonObject schemas = base.value(QStringLiteral("components")).toObject().value(QStringLiteral("schemas")).toObject();
    return JsonSchemaValidator(schemas, relaxations.value(QStringLiteral("overrides")).toObject());
}

JsonSchemaValidator JsonSchemaValidator::botSchema()
{
    initSchemaResources();
    const QJsonObject document = readResource(QStringLiteral("bot-params_16.14.json"));
    return JsonSchemaValidator(document.value(QStringLiteral("components")).toObject().value(QStringLiteral("schemas")).toObject());
}

QString JsonSchemaValidator::validate(const QJsonValue &value, const QString &schemaName) const
{
    if (!schemas.contains(schemaName))
        return QStringLiteral("unknown schema ") + schemaName;
    return check(value, schemas.value(schemaName).toObject(), QStringLiteral("$"));
}

QString JsonSchemaValidator::check(const QJsonValue &value, const QJsonObject &schema, const QString &where) const
{
    const QString ref = schema.value(QStringLiteral("$ref")).toString();
    if (!ref.isEmpty()) {
        const QString name = ref.startsWith(refPrefix) ? ref.mid(refPrefix.size()) : ref;
        if (!schemas.contains(name))
            return where + QStringLiteral(": no schema for ") + ref;
        return check(value, schemas.value(name).toObject(), where);
    }

    QString problem = checkType(value, schema, where);
    if (!problem.isEmpty())
        return problem;
    const QJsonValue allowed = schema.value(QStringLiteral("enum"));
    if (allowed.isArray() && !allowed.toArray().contains(value))
        return where + QStringLiteral(": not one of the allowed values");
    return QString();
}

QString JsonSchemaValidator::checkType(const QJsonValue &value, const QJsonObject &schema, const QString &where) const
{
    const QString type = schema.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("object")) {
        if (!value.isObject())
            return where + QStringLiteral(": expected an object");
        return checkObject(value.toObject(), schema, where);
    }
    if (type == QLatin1String("array")) {
        if (!value.isArray())
            return where + QStringLiteral(": expected an array");
        return checkArray(value.toArray(), schema, where);
    }
    if (type == QLatin1String("integer"))
        return checkInteger(value, schema, where);
    if ((type == QLatin1String("string") && !value.isString()) || (type == QLatin1String("boolean") && !value.isBool())
        || (type == QLatin1String("number") && !value.isDouble()))
        return where + QStringLiteral(": expected a ") + type;
    return QString();
}

QString JsonSchemaValidator::checkObject(const QJsonObject &object, const QJsonObject &schema, const QString &where) const
{
    const QJsonArray required = schema.value(QStringLiteral("required")).toArray();
    for (const QJsonValue &key : required) {
        if (!object.contains(key.toString()))
            return where + QStringLiteral(": missing member ") + key.toString();
    }
    const QJsonValue anyOf = schema.value(QStringLiteral("x-anyOfRequired"));
    if (anyOf.isArray()) {
        const QJsonArray groups = anyOf.toArray();
        if (std::none_of(groups.begin(), groups.end(),
                         [&](const QJsonValue &group) { return containsAll(object, group.toArray()); }))
            return where + QStringLiteral(": missing one of the members ")
                + QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact));
    }
    for (auto member = object.begin(); member != object.end(); ++member) {
        const QString problem = checkMember(member.value(), member.key(), schema, where + QLatin1Char('.') + member.key());
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString JsonSchemaValidator::checkMember(const QJsonValue &value, const QString &key, const QJsonObject &schema,
                                         const QString &where) const
{
    const QJsonObject properties = schema.value(QStringLiteral("properties")).toObject();
    if (properties.contains(key)) {
        if (value.isNull() && schema.value(QStringLiteral("x-nullable")).toArray().contains(key))
            return QString();
        return check(value, properties.value(key).toObject(), where);
    }
    const QJsonObject extras = schema.value(QStringLiteral("x-extraProperties")).toObject();
    if (extras.contains(key))
        return check(value, extras.value(key).toObject(), where);
    const QJsonValue additional = schema.value(QStringLiteral("additionalProperties"));
    if (additional.isObject())
        return check(value, additional.toObject(), where);
    if (additional == QJsonValue(false))
        return where + QStringLiteral(": unknown member");
    return QString();
}

QString JsonSchemaValidator::checkArray(const QJsonArray &array, const QJsonObject &schema, const QString &where) const
{
    const QJsonObject items = schema.value(QStringLiteral("items")).toObject();
    for (int i = 0; i < array.size(); ++i) {
        const QString problem = check(array.at(i), items, where + QStringLiteral("[%1]").arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}
