#include "discovery/lockfilereader.h"
#include "modalanswerer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegExp>
#include <QTemporaryDir>
#include <QtTest>

// The lockfile reader over many generated lockfiles: random bytes, random
// numbers of ':', huge fields, invalid UTF-8, NULs and every kind of line
// break. Whatever the file holds, the reader must either give the five
// fields of a split at the last four ':' or refuse with "unknow" in all
// five, and the password must never reach the log.

namespace {

constexpr quint32 seed = 20261216;
constexpr int contentCount = 20000;

QStringList debugMessages;
QtMessageHandler previousHandler = nullptr;

// Keeps the debug messages, which the reader writes, and passes the rest
// on, but for the offscreen platform's warning at each of thousands of
// boxes.
void collectDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg)
        debugMessages.append(message);
    else if (!message.contains(QLatin1String("propagateSizeHints")))
        previousHandler(type, context, message);
}

// Pieces that make a lockfile go wrong in interesting ways: the separators
// and breaks, bytes that are no UTF-8 (a lone lead byte, a stray
// continuation, an overlong '/', an encoded surrogate, a cut 4-byte
// sequence), characters that look like ':' but are not, and valid
// characters outside ASCII and outside the BMP.
const QList<QByteArray> &pieces()
{
    static const QList<QByteArray> list{
        ":", ":", ":", "::", "\n", "\r\n", "\r", "\n\r", QByteArray(1, '\0'),
        "\xff", "\xc3", "\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf0\x9f\x98",
        "\xef\xbc\x9a" /* full-width colon */, "\xef\xbb\xbf" /* BOM */,
        "LeagueClient", "10948", "53731", "https", "xk_2Jq-Bd9mN0pQrSt7uVw",
        "客户端", "😀", " ", "%2", "@", "/",
    };
    return list;
}

class Generator
{
public:
    explicit Generator(quint32 seed) : random(seed) {}

    // Mostly small files, now and then a huge field.
    QByteArray next(int index)
    {
        if (index % 1000 == 999)
            return huge();
        switch (random.bounded(3)) {
        case 0:
            return randomBytes(random.bounded(64));
        case 1:
            return fromPieces(random.bounded(24));
        default:
            return fields();
        }
    }

private:
    QByteArray randomBytes(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = random.bounded(4) == 0 ? ':' : char(random.bounded(256));
        return bytes;
    }

    QByteArray fromPieces(int count)
    {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += random.bounded(3) == 0 ? randomBytes(random.bounded(6))
                                            : pieces().at(random.bounded(pieces().size()));
        return bytes;
    }

    // A file of ':'-separated fields, one field more or less than five as
    // often as not, with a line ending that may or may not be there.
    QByteArray fields()
    {
        const int count = 3 + random.bounded(5);
        QList<QByteArray> parts;
        for (int i = 0; i < count; ++i)
            parts.append(fromPieces(random.bounded(4)));
        static const QList<QByteArray> endings{"", "", "\n", "\r\n", "\r", "\n\n"};
        return parts.join(':') + endings.at(random.bounded(endings.size()));
    }

    // A field of up to 4 MB, or a file of nothing but ':'.
    QByteArray huge()
    {
        const int size = (1 << 20) + random.bounded(3 << 20);
        if (random.bounded(4) == 0)
            return QByteArray(size, ':');
        QList<QByteArray> parts{"LeagueClient", "10948", "53731", "pw", "https"};
        const int which = random.bounded(parts.size());
        parts[which] = randomBytes(size).replace(':', '.');
        return parts.join(':');
    }

    QRandomGenerator random;
};

// The reference: the text cut at every ':', with everything before the
// fourth ':' from the end joined back into the first field.
QStringList expectedFields(const QString &content)
{
    const QStringList parts = content.split(QLatin1Char(':'));
    if (parts.size() < 5)
        return {};
    const int n = parts.size();
    return {parts.mid(0, n - 4).join(QLatin1Char(':')), parts.at(n - 4), parts.at(n - 3), parts.at(n - 2),
            parts.at(n - 1)};
}

QByteArray preview(const QByteArray &content)
{
    return content.left(48).toHex(' ') + (content.size() > 48 ? " …" : "");
}

} // namespace

class TestLockFileFuzz : public QObject
{
    Q_OBJECT

private slots:
    void generatedContents();
};

void TestLockFileFuzz::generatedContents()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lockfile"));
    const QString pathMessage = QStringLiteral("lockfile: ") + path;
    const QRegExp pattern(QStringLiteral("(.*):(.*):(.*):(.*):(.*)"));

    previousHandler = qInstallMessageHandler(collectDebug);
    auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(previousHandler); });

    LockFileReader reader(nullptr);
    ModalAnswerer answerer(nullptr, 0);
    Generator generator(seed);
    int refused = 0;
    for (int index = 0; index < contentCount; ++index) {
        const QByteArray content = generator.next(index);
        const QByteArray where = "content " + QByteArray::number(index) + " (seed " + QByteArray::number(seed)
                                 + "): " + preview(content);
        // A new file each time: rewriting one in place makes ext4 flush it
        // to disk at every close.
        QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();

        debugMessages.clear();
        answerer.clear();
        const bool ok = reader.readLockFile(dir.path());
        // The text ends at the first NUL byte, as every conversion of a
        // QByteArray does.
        const QByteArray read = content.left(int(qstrnlen(content.constData(), uint(content.size()))));
        const QString text = QString::fromUtf8(content);
        const QStringList fields = expectedFields(text);

        // Decoding neither swallows a ':' into a bad byte sequence nor makes
        // one, so the fields are cut where the file's own ':' bytes are.
        QVERIFY2(text.count(QLatin1Char(':')) == read.count(':'), where.constData());
        QVERIFY2(ok == !fields.isEmpty(), where.constData());
        // On small files, the pattern the split stands for agrees.
        if (content.size() < 256) {
            QRegExp match = pattern;
            QVERIFY2(match.exactMatch(text) == ok, where.constData());
            QVERIFY2(!ok || match.capturedTexts().mid(1) == fields, where.constData());
        }
        if (!ok) {
            ++refused;
            QVERIFY2(reader.port() == QLatin1String("unknow") && reader.password() == QLatin1String("unknow"),
                     where.constData());
            QVERIFY2(answerer.count() == 1, where.constData());
            QVERIFY2(debugMessages == QStringList{pathMessage}, where.constData());
            continue;
        }
        QVERIFY2(reader.port() == fields.at(2), where.constData());
        QVERIFY2(reader.password() == fields.at(3), where.constData());
        QVERIFY2(answerer.count() == 0, where.constData());
        // The log holds the path and the four other fields, and nothing else.
        const QString logged = QStringLiteral("processName: %1\npid: %2\nport: %3\nprotocol: %4\n")
                                   .arg(fields.at(0), fields.at(1), fields.at(2), fields.at(4));
        QVERIFY2(debugMessages == (QStringList{pathMessage, logged}), where.constData());
        const QString &password = fields.at(3);
        if (!password.isEmpty() && !pathMessage.contains(password) && !logged.contains(password))
            QVERIFY2(!debugMessages.join(QLatin1Char('\n')).contains(password), where.constData());
    }
    // The generator must exercise both outcomes, or the loop proves little.
    qInfo("%d of %d contents refused", refused, contentCount);
    QVERIFY2(refused > contentCount / 20 && refused < contentCount / 2, QByteArray::number(refused).constData());
}

QTEST_MAIN(TestLockFileFuzz)
#include "tst_lockfilefuzz.moc"
