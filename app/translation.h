#ifndef TRANSLATION_H
#define TRANSLATION_H

#include <QString>
#include <QStringList>

// The program's texts are written in Simplified Chinese; its translations
// into English and Traditional Chinese are embedded in it. The system's
// display language chooses among them at start; the program keeps no
// setting of its own.

// The translation for the system's display languages, most preferred first
// (QLocale::system().uiLanguages(): "zh-Hant-HK", "en-US", "zh_TW"…): the
// first entry decides. "zh_TW" for Traditional Chinese (zh-Hant, zh-TW,
// zh-HK, zh-MO), empty for Simplified Chinese (zh-Hans, zh-CN, zh-SG, zh),
// for "C" and for an empty list, which keep the source texts, and "en" for
// any other language.
QString translationFor(const QStringList &uiLanguages);

// Installs the translation `name` ("en", "zh_TW") into the application, and
// Qt's own for its standard buttons and menus where the program carries it,
// in place of those this function installed before; an empty name removes
// them, back to the source texts. False when the program carries no
// translation of that name (nothing is installed then).
bool installTranslation(const QString &name);

#endif
