#include "ui/darktheme.h"

#include <QApplication>
#include <QFile>
#include <QPalette>

namespace {

// Rich text colours its links from the palette, and Qt 5 style sheets have
// no property for that role; the defaults, blue and magenta, are barely
// legible on the window grey rgb(58,57,58). The link is the selection
// blue lightened 40% towards white (5.3:1 against the window grey), the
// visited link a muted violet of the same lightness (5.1:1).
const QColor linkColour(127, 180, 233);
const QColor visitedLinkColour(175, 165, 225);

void installLinkColours()
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Link, linkColour);
    palette.setColor(QPalette::LinkVisited, visitedLinkColour);
    QApplication::setPalette(palette);
}

} // namespace

void installDarkTheme(QApplication &app)
{
    installLinkColours();

    QFile styleSheet(QStringLiteral(":/resources/Dark.qss"));
    styleSheet.open(QIODevice::ReadOnly);
    app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
}
