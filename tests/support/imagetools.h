#ifndef IMAGETOOLS_H
#define IMAGETOOLS_H

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

// An SVG drawn at `size` on a transparent ground, as an image with alpha.
inline QImage renderSvg(const QString &path, const QSize &size)
{
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The largest difference of one channel (alpha included) between two images
// of the same size: 0 for equal images, small for anti-aliasing noise.
inline int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, qAbs(qAlpha(p) - qAlpha(q)), qAbs(qRed(p) - qRed(q)),
                                qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

#endif
