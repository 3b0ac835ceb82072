#ifndef SCREENPICTURE_H
#define SCREENPICTURE_H

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>

// Readings of a picture of the X display that a program under wine drew
// on, where the driven copy reported its widgets to lie (runHeldSession()).

// Where the widget was on the screen, as much of it as the picture holds.
inline QRect rectOf(const QJsonObject &widgets, const char *name, const QImage &image)
{
    const QJsonArray r = widgets.value(QLatin1String(name)).toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()) & image.rect();
}

// The share of the rectangle's pixels that have exactly this colour.
inline double shareOf(const QImage &image, const QRect &rect, QRgb colour)
{
    int matching = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            matching += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return rect.isEmpty() ? 0 : double(matching) / (rect.width() * rect.height());
}

// The most runs of light text pixels that one row of the rectangle crosses.
// A glyph the font lacks is drawn as a hollow box, two runs a row; a Chinese
// character drawn with its strokes crosses several.
inline int mostTextRunsInARow(const QImage &image, const QRect &rect)
{
    int most = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int runs = 0;
        bool inRun = false;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const bool text = qGray(image.pixel(x, y)) > 150;
            runs += text && !inRun;
            inRun = text;
        }
        most = qMax(most, runs);
    }
    return most;
}

// How many of the rectangle's pixels have exactly this colour.
inline int countOf(const QImage &image, const QRect &rect, QRgb colour)
{
    return qRound(shareOf(image, rect, colour) * rect.width() * rect.height());
}

// How many of the rectangle's pixels are green more than grey: the
// success line's words, drawn smoothed into the window grey.
inline int greenPixels(const QImage &image, const QRect &rect)
{
    int green = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            green += qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40;
        }
    }
    return green;
}

#endif
