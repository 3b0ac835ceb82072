// The application icon: the PNG rendered from packaging/vantorel.svg, the
// .ico that wraps it, and the Windows resource that puts it into the
// program file as IDI_ICON1.

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "imagetools.h"

namespace {

const QString packagingDir = QStringLiteral(VANTOREL_PACKAGING_DIR);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One entry of a compiled resource file (.res).
struct Resource
{
    quint16 typeId = 0;   // 0 when the type is given by name
    quint16 nameId = 0;   // 0 when the resource is given by name
    QString name;
    QByteArray data;
};

// A .res entry's type or name: 0xFFFF and a number, or a zero-terminated
// UTF-16 string.
void readNameOrId(QDataStream &in, quint16 *id, QString *name)
{
    quint16 first;
    in >> first;
    if (first == 0xFFFF) {
        in >> *id;
        return;
    }
    for (quint16 c = first; c != 0 && in.status() == QDataStream::Ok; in >> c)
        name->append(QChar(c));
}

QList<Resource> parseRes(const QByteArray &res)
{
    QList<Resource> resources;
    QDataStream in(res);
    in.setByteOrder(QDataStream::LittleEndian);
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        const qint64 start = in.device()->pos();
        quint32 dataSize, headerSize;
        in >> dataSize >> headerSize;
        Resource resource;
        QString typeName;
        readNameOrId(in, &resource.typeId, &typeName);
        readNameOrId(in, &resource.nameId, &resource.name);
        in.device()->seek(start + headerSize);
        resource.data.resize(int(dataSize));
        in.readRawData(resource.data.data(), int(dataSize));
        in.device()->seek((in.device()->pos() + 3) & ~qint64(3));
        if (dataSize > 0)
            resources << resource;
    }
    return resources;
}

constexpr quint16 RT_ICON = 3;
constexpr quint16 RT_GROUP_ICON = 14;

} // namespace

class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void pngIs256WithAlpha();
    void pngIsRenderedFromTheSvg();
    void icoHoldsThePng();
    void windowsResourceHoldsTheIcon();
};

void TestAppIcon::pngIs256WithAlpha()
{
    const QImage icon(packagingDir + QStringLiteral("/vantorel.png"));
    QCOMPARE(icon.size(), QSize(256, 256));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(255, 255)), 0);
    QCOMPARE(qAlpha(icon.pixel(128, 128)), 255);
}

void TestAppIcon::pngIsRenderedFromTheSvg()
{
    // A PNG left behind after the drawing changed shows up here; the fix is
    // to run vantorel-render-icon again.
    const QString svg = packagingDir + QStringLiteral("/vantorel.svg");
    QVERIFY(QSvgRenderer(svg).isValid());
    const QImage expected = renderSvg(svg, QSize(256, 256));
    const QImage committed = QImage(packagingDir + QStringLiteral("/vantorel.png"))
                                 .convertToFormat(QImage::Format_ARGB32);
    const int largest = largestDifference(expected, committed);
    QVERIFY2(largest <= 8, qPrintable(QString::number(largest)));
}

void TestAppIcon::icoHoldsThePng()
{
    const QByteArray png = readFile(packagingDir + QStringLiteral("/vantorel.png"));
    const QByteArray ico = readFile(packagingDir + QStringLiteral("/vantorel.ico"));
    QVERIFY(!png.isEmpty());

    QDataStream in(ico);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved, type, count;
    in >> reserved >> type >> count;
    QCOMPARE(reserved, quint16(0));
    QCOMPARE(type, quint16(1));
    QCOMPARE(count, quint16(1));
    quint8 width, height, colours, zero;
    quint16 planes, bitCount;
    quint32 size, offset;
    in >> width >> height >> colours >> zero >> planes >> bitCount >> size >> offset;
    QCOMPARE(width, quint8(0));  // 0 stands for 256
    QCOMPARE(height, quint8(0));
    QCOMPARE(bitCount, quint16(32));
    QCOMPARE(int(size), png.size());
    QCOMPARE(ico.mid(int(offset)), png);
}

void TestAppIcon::windowsResourceHoldsTheIcon()
{
    const QString windres = QStringLiteral(VANTOREL_WINDRES);
    if (windres.isEmpty() || windres.endsWith(QLatin1String("-NOTFOUND")))
        QFAIL("x86_64-w64-mingw32-windres is missing (package binutils-mingw-w64-x86-64)");

    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString res = out.filePath(QStringLiteral("vantorel.res"));
    QProcess process;
    process.setWorkingDirectory(packagingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(windres, {QStringLiteral("-i"), QStringLiteral("vantorel.rc"),
                            QStringLiteral("-O"), QStringLiteral("res"),
                            QStringLiteral("-o"), res});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    const QList<Resource> resources = parseRes(readFile(res));
    const auto group = std::find_if(resources.cbegin(), resources.cend(), [](const Resource &r) {
        return r.typeId == RT_GROUP_ICON && r.name == QLatin1String("IDI_ICON1");
    });
    QVERIFY2(group != resources.cend(), "no icon group named IDI_ICON1");

    // GRPICONDIR with one 14-byte entry that points at an RT_ICON by number.
    QDataStream in(group->data);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved, type, count;
    in >> reserved >> type >> count;
    QCOMPARE(count, quint16(1));
    quint8 width, height, colours, zero;
    quint16 planes, bitCount, iconId;
    quint32 size;
    in >> width >> height >> colours >> zero >> planes >> bitCount >> size >> iconId;
    QCOMPARE(width, quint8(0));
    QCOMPARE(height, quint8(0));

    const auto icon = std::find_if(resources.cbegin(), resources.cend(), [iconId](const Resource &r) {
        return r.typeId == RT_ICON && r.nameId == iconId;
    });
    QVERIFY2(icon != resources.cend(), "the icon group points at no icon");
    QCOMPARE(icon->data, readFile(packagingDir + QStringLiteral("/vantorel.png")));
    QCOMPARE(int(size), icon->data.size());
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
