// The translations in ui/translations/ against the sources: lupdate run
// over the sources, as a developer runs it, finds nothing to translate and
// nothing stale; every translation keeps its source's placeholders; the
// English texts use no Chinese characters or full-width punctuation; and
// no Chinese text in the product's code escapes lupdate.

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void upToDate_data();
    void upToDate();
    void placeholders_data();
    void placeholders();
    void everyTextTranslatable();
};

namespace {

const QString sourceDir = QStringLiteral(VANTOREL_SOURCE_DIR);

QString tsFile(const QString &language)
{
    return sourceDir + QStringLiteral("/ui/translations/vantorel_%1.ts").arg(language);
}

struct Message
{
    QString context;
    QString source;
    QString type;          // "unfinished", "vanished", "obsolete", or empty
    QStringList forms;     // the translation, or its numerus forms
    bool numerus = false;
};

// One message of a .ts file, from its <message> element on.
Message readMessage(QXmlStreamReader &xml, const QString &context)
{
    Message message{context, QString(), QString(), {}, false};
    message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (message.numerus) {
                while (xml.readNextStartElement())
                    message.forms.append(xml.readElementText());
            } else {
                message.forms.append(xml.readElementText());
            }
        } else {
            xml.skipCurrentElement(); // comments, locations
        }
    }
    return message;
}

QList<Message> readMessages(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) // only a context has one
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages.append(readMessage(xml, context));
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QString describe(const Message &message)
{
    return QStringLiteral("%1 \"%2\"").arg(message.context, message.source);
}

// %1 to %99 and %n, each once however often it appears.
QStringList placeholdersOf(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:n|[1-9][0-9]?)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QString match = it.next().captured();
        if (!found.contains(match))
            found.append(match);
    }
    found.sort();
    return found;
}

// Chinese characters, and the full-width and CJK punctuation that goes
// with them ("：", "，", "（", "。", "“").
bool isChineseOrFullWidth(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff)
        || (u >= 0xff00 && u <= 0xffef) || u == 0x201c || u == 0x201d;
}

bool hasChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; });
}

// The string literals of a C++ source, comments left out, escapes undone
// enough for comparing with lupdate's texts.
QStringList stringLiterals(const QString &code)
{
    QStringList literals;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('/') && code.mid(i, 2) == QLatin1String("//")) {
            i = code.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('/') && code.mid(i, 2) == QLatin1String("/*")) {
            i = code.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == QLatin1Char('R') && code.mid(i, 2) == QLatin1String("R\"")) {
            const int open = code.indexOf(QLatin1Char('('), i);
            const QString end = QLatin1Char(')') + code.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const int close = code.indexOf(end, open);
            literals.append(code.mid(open + 1, close - open - 1));
            i = close + end.size() - 1;
        } else if (c == QLatin1Char('\'')) {
            // A character literal, or a digit separator: skip what it holds.
            if (i + 2 < code.size() && code.at(i + 1) == QLatin1Char('\\'))
                i = code.indexOf(QLatin1Char('\''), i + 3);
            else if (i + 2 < code.size() && code.at(i + 2) == QLatin1Char('\''))
                i += 2;
        } else if (c == QLatin1Char('"')) {
            QString literal;
            for (++i; i < code.size() && code.at(i) != QLatin1Char('"'); ++i) {
                if (code.at(i) == QLatin1Char('\\') && i + 1 < code.size()) {
                    ++i;
                    literal += code.at(i) == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : code.at(i);
                } else {
                    literal += code.at(i);
                }
            }
            literals.append(literal);
        }
    }
    return literals;
}

} // namespace

void TestTranslations::upToDate_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW");
}

// lupdate, run over the sources into a copy of the .ts file as the
// developer's step runs it (but keeping what vanished), must find every
// text translated and no translation left without its text.
void TestTranslations::upToDate()
{
    QFETCH(QString, language);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QFileInfo(tsFile(language)).fileName());
    QVERIFY(QFile::copy(tsFile(language), copy));

    QProcess lupdate;
    lupdate.setWorkingDirectory(sourceDir);
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList options = QStringLiteral(VANTOREL_LUPDATE_OPTIONS).split(QLatin1Char('|'));
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  options + QStringList{QStringLiteral("-target-language"), language, QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(60000));
    const QByteArray output = lupdate.readAll();
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, output.constData());

    QString error;
    const QList<Message> messages = readMessages(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(!messages.isEmpty(), output.constData());
    QStringList problems;
    for (const Message &message : messages) {
        if (message.type == QLatin1String("vanished") || message.type == QLatin1String("obsolete"))
            problems.append(QStringLiteral("stale (its text is gone from the sources): ") + describe(message));
        else if (!message.type.isEmpty())
            problems.append(QStringLiteral("not translated (%1): ").arg(message.type) + describe(message));
        else if (message.forms.isEmpty() || message.forms.contains(QString()))
            problems.append(QStringLiteral("empty translation: ") + describe(message));
    }
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("ui/translations/vantorel_%1.ts: run the target vantorel_lupdate, then "
                                       "translate:\n").arg(language) + problems.join(QLatin1Char('\n'))));
}

void TestTranslations::placeholders_data()
{
    upToDate_data();
}

// A translation says what its source says with the same placeholders, and
// English uses ASCII punctuation, Chinese none.
void TestTranslations::placeholders()
{
    QFETCH(QString, language);
    QString error;
    const QList<Message> messages = readMessages(tsFile(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());
    QStringList problems;
    for (const Message &message : messages) {
        // English tells one from many; Chinese has one form.
        const int forms = language == QLatin1String("en") ? 2 : 1;
        if (message.numerus && message.forms.size() != forms)
            problems.append(QStringLiteral("%1 numerus forms instead of %2: ").arg(message.forms.size()).arg(forms)
                            + describe(message));
        for (const QString &form : message.forms) {
            if (placeholdersOf(form) != placeholdersOf(message.source))
                problems.append(QStringLiteral("placeholders differ in \"%1\": ").arg(form) + describe(message));
            if (language == QLatin1String("en") && std::any_of(form.cbegin(), form.cend(), isChineseOrFullWidth))
                problems.append(QStringLiteral("Chinese or full-width in \"%1\": ").arg(form) + describe(message));
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Every string literal with Chinese in the product's code is a text lupdate
// found (or a part of one).
void TestTranslations::everyTextTranslatable()
{
    QString error;
    const QList<Message> messages = readMessages(tsFile(QStringLiteral("en")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto found = [&messages](const QString &literal) {
        return std::any_of(messages.cbegin(), messages.cend(),
                           [&literal](const Message &message) { return message.source.contains(literal); });
    };

    QStringList unwrapped;
    for (const char *folder : {"app", "api", "discovery", "ui"}) {
        QDirIterator it(sourceDir + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString path = QDir(sourceDir).relativeFilePath(file.fileName());
            for (const QString &literal : stringLiterals(QString::fromUtf8(file.readAll()))) {
                if (hasChinese(literal) && !found(literal))
                    unwrapped.append(QStringLiteral("%1: \"%2\"").arg(path, literal));
            }
        }
    }
    QVERIFY2(unwrapped.isEmpty(),
             qPrintable(QStringLiteral("Chinese texts that are no text of the translations (give them to tr() or "
                                       "QT_TRANSLATE_NOOP, then run the target vantorel_lupdate):\n")
                        + unwrapped.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
