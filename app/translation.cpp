#include "app/translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace {

const QString traditional = QStringLiteral("zh_TW");
const QString english = QStringLiteral("en");
// The translators installed here are the application's children by this
// name, so that the next installation finds and replaces them.
const QString translatorName = QStringLiteral("vantorel-translation");

// The subtags of a language tag, lower case: "zh_Hant_HK.UTF-8" and
// "zh-Hant-HK" both give {"zh", "hant", "hk"}. Linux's LANGUAGE entries
// come with underscores, a code set or a modifier; Windows' with hyphens.
QStringList subtags(QString tag)
{
    for (const QChar cut : {QLatin1Char('.'), QLatin1Char('@')}) {
        const int end = tag.indexOf(cut);
        if (end >= 0)
            tag.truncate(end);
    }
    return tag.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'), Qt::SkipEmptyParts);
}

// Chinese is shown in Traditional characters where the tag names that
// script, or one of the regions that write it; Qt's own lookup would take
// "zh-Hant-HK" for plain "zh", Simplified.
QString chineseTranslation(const QStringList &tags)
{
    if (tags.contains(QLatin1String("hant")))
        return traditional;
    if (tags.contains(QLatin1String("hans")))
        return QString();
    for (const char *region : {"tw", "hk", "mo"}) {
        if (tags.contains(QLatin1String(region)))
            return traditional;
    }
    return QString();
}

QString translationFile(const QString &prefix, const QString &name)
{
    return QStringLiteral(":/translations/%1_%2.qm").arg(prefix, name);
}

void removeInstalled(QCoreApplication *app)
{
    const QList<QTranslator *> installed = app->findChildren<QTranslator *>(translatorName, Qt::FindDirectChildrenOnly);
    qDeleteAll(installed); // a translator leaves the application as it goes
}

bool install(QCoreApplication *app, const QString &file)
{
    auto *translator = new QTranslator(app);
    translator->setObjectName(translatorName);
    if (translator->load(file) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString translationFor(const QStringList &uiLanguages)
{
    for (const QString &language : uiLanguages) {
        const QStringList tags = subtags(language);
        if (tags.isEmpty())
            continue;
        const QString &primary = tags.first();
        if (primary == QLatin1String("c") || primary == QLatin1String("posix"))
            return QString();
        if (primary == QLatin1String("zh"))
            return chineseTranslation(tags);
        return english;
    }
    return QString();
}

bool installTranslation(const QString &name)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    removeInstalled(app);
    if (name.isEmpty())
        return true;
    const QString ownFile = translationFile(QStringLiteral("vantorel"), name);
    if (!QFile::exists(ownFile) || !install(app, ownFile))
        return false;
    // Qt's standard buttons ("OK") and the edit fields' menus. English is
    // Qt's own language; for Traditional Chinese the build embeds Qt's
    // translation when it finds one.
    const QString qtFile = translationFile(QStringLiteral("qtbase"), name);
    if (QFile::exists(qtFile))
        install(app, qtFile);
    return true;
}
