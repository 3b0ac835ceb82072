// vantorel-render-icon <icon.svg> <out.png> <out.ico>: renders the
// application icon at 256 x 256 with alpha and wraps that PNG, byte for
// byte, in a one-image .ico for the Windows resource file.
//
// Run it after changing packaging/vantorel.svg and commit both outputs:
//   vantorel-render-icon packaging/vantorel.svg packaging/vantorel.png packaging/vantorel.ico

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

constexpr int iconSize = 256;

QByteArray renderPng(const QString &svgPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QImage image(iconSize, iconSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// ICONDIR with one ICONDIRENTRY; since Windows Vista an entry may hold a PNG
// instead of a bitmap, and a width and height of 0 stand for 256.
QByteArray icoHolding(const QByteArray &png)
{
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 headerSize = 6 + 16;
    out << quint16(0) << quint16(1) << quint16(1);
    out << quint8(0) << quint8(0) << quint8(0) << quint8(0)
        << quint16(1) << quint16(32)
        << quint32(png.size()) << headerSize;
    out.writeRawData(png.constData(), png.size());
    return ico;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        err << "usage: vantorel-render-icon <icon.svg> <out.png> <out.ico>\n";
        return 2;
    }
    const QByteArray png = renderPng(args.at(1));
    if (png.isEmpty()) {
        err << "cannot render " << args.at(1) << '\n';
        return 1;
    }
    if (!writeFile(args.at(2), png) || !writeFile(args.at(3), icoHolding(png))) {
        err << "cannot write the icon files\n";
        return 1;
    }
    return 0;
}
