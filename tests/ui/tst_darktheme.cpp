// The dark theme as a user sees it: the theme is installed on the whole
// application as start-up does, and the checks look at the pixels of a real
// render of the window and of the about box.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QSvgRenderer>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "app/aboutdialog.h"
#include "app/mainwindow.h"
#include "imagetools.h"
#include "modalanswerer.h"
#include "ui/darktheme.h"
#include "ui/queuespanel.h"
#include "ui_mainwindow.h"

namespace {

// The expected values are written out here, not parsed from the sheet, so a change of colour in
// the theme has to be made in both places.
const QRgb textColour = qRgb(225, 224, 225);
const QRgb windowColour = qRgb(58, 57, 58);
const QRgb fieldColour = qRgb(31, 30, 31);
const QRgb faceColour = qRgb(76, 76, 76);
const QRgb hoverColour = qRgb(122, 121, 122);
// Also the ground expected of a queue cell under the mouse, not of the combo box alone.
const QRgb comboHoverColour = qRgb(88, 87, 88);
const QRgb selectionColour = qRgb(42, 130, 218);
const QRgb iconColour = qRgb(0xd2, 0xd2, 0xd2);

// An unreadable resource yields an empty string, from which sheetUrls() would quietly list
// nothing. initTestCase() therefore checks for it before anything else runs.
QString styleSheet()
{
    QFile file(QStringLiteral(":/resources/Dark.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList sheetUrls()
{
    QStringList urls;
    // Captures all up to the first closing bracket: url(:/resources/Dark/up.svg) gives
    // ":/resources/Dark/up.svg". Quotes inside the brackets would be kept and fail the prefix
    // check in sheetImagesResolve().
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    auto it = url.globalMatch(styleSheet());
    while (it.hasNext())
        urls << it.next().captured(1).trimmed();
    // An image may serve several rules, but its path becomes the name of a data row, which should
    // be unique.
    urls.removeDuplicates();
    return urls;
}

// The colour that covers most of `rect`: the face of a control, with its
// text, icon and rounded corners outvoted.
QRgb dominantColour(const QImage &image, const QRect &rect)
{
    // The alpha byte is forced to 255, so pixels that differ only in alpha are counted together
    // and the winner has the form that qRgb() produces.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb best = 0;
    // Starts below any real count, so the first entry is taken. An empty `rect` leaves the hash
    // empty and returns 0, which rgbText() shows as black. A tie goes to whichever colour the hash
    // yields first, in no fixed order.
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

// Compares channel by channel and ignores alpha. Around iconColour (210), a tolerance of 12
// accepts 198 to 222 and so shuts out the text colour at 225, while 40 accepts 170 to 250 and lets
// it in. Use the wide one only where no text is drawn.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// `rect` must lie within the image. QRect's right() and bottom() are the last pixels inside it,
// hence the <= in the loops here and in the other pixel scans.
int pixelsNear(const QImage &image, const QRect &rect, QRgb colour, int tolerance)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// Colours are compared in this form so that a failed QCOMPARE prints readable channels instead of
// one large number. Alpha is left out, so it never decides such a comparison.
QString rgbText(QRgb c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// WCAG 2 relative luminance and contrast ratio.
double relativeLuminance(QRgb c)
{
    // Undoes the sRGB transfer curve. Channels up to 10 (10 / 255 = 0.039) take the straight part,
    // and from 11 (0.043) on the power applies.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // runs from 1 (equal) to 21 (black and white). The text colour on the window grey has
    // luminances of about 0.747 and 0.041, which makes about 8.7.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A straight run of one colour, as an underline draws it.
struct Underline
{
    QRgb colour;
    // One pixel high, in the coordinates of the scanned image. A thicker line is therefore several
    // of these, one for each pixel row.
    QRect rect;
};

// Every horizontal run of at least `minLength` pixels of one colour other
// than `ground` in `rect`. Glyphs are too short and too anti-aliased to
// make one: only underlines, that is links, do.
QList<Underline> underlinesIn(const QImage &image, const QRect &rect, QRgb ground, int minLength)
{
    QList<Underline> found;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int start = rect.left();
        // `x` goes one past the right edge so that a run touching the edge is closed as well. The
        // bounds test below comes before the pixel is read, so nothing outside `rect` is looked
        // at.
        for (int x = rect.left() + 1; x <= rect.right() + 1; ++x) {
            const QRgb colour = image.pixel(start, y);
            if (x <= rect.right() && image.pixel(x, y) == colour)
                continue;
            // `x` is the first pixel after the run, so the difference is its length: a run
            // starting at 10 and broken at 60 is 50 wide. Equality is exact, so a single blended
            // pixel splits a run in two.
            if (colour != ground && x - start >= minLength)
                found.append({colour, QRect(start, y, x - start, 1)});
            start = x;
        }
    }
    // Ordered top down, and left to right within a row. aboutBoxLinksAreReadable() relies on this
    // when it takes the first and last as the upper and lower link.
    return found;
}

} // namespace

// Qt Test runs the private slots in the order declared, once for each row of the matching _data
// slot. The checks share one window, so a check that fills or alters a widget puts it back before
// it ends. A failed QVERIFY or QCOMPARE returns from the slot at once, which is why some checks
// take their picture, restore the widget and only then compare.
class TestDarkTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Called after each test function, and between the rows of a data-driven one.
    void cleanup();

    // Surfaces of the window at rest
    void surfaces_data();
    void surfaces();
    void refreshButtonShowsGlyphAndNoText();
    void onlyTheRefreshButtonGetsTheGlyph_data();
    void onlyTheRefreshButtonGetsTheGlyph();
    void spinButtonsAtTheBounds_data();
    void spinButtonsAtTheBounds();
    void comboArrowArea_data();
    void comboArrowArea();
    void selectionIsBlackOnBlue_data();
    void selectionIsBlackOnBlue();
    void groupBoxTitleIsBold();
    void scrollBarsAreThin();

    // States a user provokes
    void pushButtonUnderMouseAndPressed();
    void comboBoxUnderMouseAndOpen();
    void queueCellUnderMouse_data();
    void queueCellUnderMouse();
    void dimmedQueueRowsStayReadable_data();
    void dimmedQueueRowsStayReadable();
    void outcomeLineColours_data();
    void outcomeLineColours();

    // Rich text
    void aboutBoxLinksAreReadable();

    // The sheet's images
    void sheetImagesResolve_data();
    void sheetImagesResolve();
    void resourceShipsOnlyReferencedIcons();
    void iconDrawings_data();
    void iconDrawings();
    void upArrowIsTheDownArrowTurned();

private:
    QImage grab() const;
    QRect rectOf(const QWidget *widget) const;
    QWidget *queueCell(int row, int column) const;
    void moveMouseTo(QWidget *widget);

    // Owned here: created in initTestCase(), deleted in cleanupTestCase().
    QMainWindow *window = nullptr;
    // Holds plain pointers to children of `window`, so they are valid only between setupUi() and
    // the deletion of the window.
    Ui_MainWindow ui;
};

void TestDarkTheme::initTestCase()
{
    QVERIFY(!styleSheet().isEmpty());
    // Installed before any widget exists, on the application itself, so widgets that a check
    // creates on its own are themed too.
    installDarkTheme(*qApp);

    // A plain QMainWindow carrying the form, not a MainWindow, whose constructor would open the
    // about box and block on it.
    window = new QMainWindow;
    ui.setupUi(window);
    populateQueuesPanel(ui.widget_queues);
    window->show();
    // The hover checks need the window on screen, as the system delivers mouse movement only to a
    // window that is shown.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestDarkTheme::cleanupTestCase()
{
    // Takes the form's widgets with it. If initTestCase() stopped before creating the window, the
    // pointer is still null and the delete does nothing.
    delete window;
    qApp->setStyleSheet(QString());
}

void TestDarkTheme::cleanup()
{
    // Park the mouse outside the window so that no hover state leaks into
    // the next check.
    QCursor::setPos(window->geometry().bottomRight() + QPoint(50, 50));
    // Lets the leave event arrive now, while the check that caused the hover is still being wound
    // up.
    QCoreApplication::processEvents();
}

QImage TestDarkTheme::grab() const
{
    // Renders the window with its child widgets but without separate top-level windows such as an
    // open popup. Format_RGB32 makes the pixels opaque. Image and widget coordinates agree only at
    // a device pixel ratio of 1.
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect TestDarkTheme::rectOf(const QWidget *widget) const
{
    // Translates to window coordinates, those of the image from grab(). The widget has to be a
    // descendant of `window` for mapTo() to work.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QWidget *TestDarkTheme::queueCell(int row, int column) const
{
    // Gives null when the panel has no grid layout, the position is empty or the item there is not
    // a widget. Callers have to check before using the result.
    auto *grid = qobject_cast<QGridLayout *>(ui.widget_queues->layout());
    QLayoutItem *item = grid ? grid->itemAtPosition(row, column) : nullptr;
    return item ? item->widget() : nullptr;
}

void TestDarkTheme::moveMouseTo(QWidget *widget)
{
    // Moves the real cursor instead of sending an event to the widget. The events are then
    // processed so that the enter event and its restyling are done before the caller grabs the
    // window.
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    QCoreApplication::processEvents();
}

void TestDarkTheme::surfaces_data()
{
    // The names are those given in the form. Renaming a widget there makes the lookup in
    // surfaces() return null and fails its row.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("window behind the layout") << "centralwidget" << windowColour;
    QTest::newRow("label") << "lbl_title_name" << windowColour;
    QTest::newRow("check box") << "cbox_result" << windowColour;
    QTest::newRow("radio button") << "rbtn_getPath_auto" << windowColour;
    QTest::newRow("menu bar") << "menubar" << windowColour;
    QTest::newRow("push button") << "btn_getSummonerInfo" << faceColour;
    QTest::newRow("wide push button") << "btn_createFromQueueId" << faceColour;
    QTest::newRow("combo box") << "cbox_increment" << faceColour;
    QTest::newRow("line edit") << "lineEdit_path" << fieldColour;
    QTest::newRow("json pane") << "textEdit_json" << fieldColour;
    QTest::newRow("result pane") << "textEdit_result" << fieldColour;
    QTest::newRow("spin box") << "sbox_queueId" << fieldColour;
    QTest::newRow("queue panel") << "widget_queues" << windowColour;
}

void TestDarkTheme::surfaces()
{
    QFETCH(QString, objectName);
    QFETCH(QRgb, colour);

    auto *widget = window->findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QRect rect = rectOf(widget);
    // The central widget is mostly covered by its children: look at its
    // layout margin only, where the window itself shows.
    if (widget == ui.centralwidget)
        rect.setWidth(widget->layout()->contentsMargins().left());
    // A widget without a size, or a layout without a left margin, would leave nothing to count,
    // and dominantColour() would answer with a meaningless 0.
    QVERIFY(!rect.isEmpty());
    QCOMPARE(rgbText(dominantColour(grab(), rect)), rgbText(colour));
}

void TestDarkTheme::refreshButtonShowsGlyphAndNoText()
{
    QVERIFY(ui.btn_refresh->text().isEmpty());
    const QImage image = grab();
    const QRect rect = rectOf(ui.btn_refresh);
    QCOMPARE(rgbText(dominantColour(image, rect)), rgbText(faceColour));
    // The glyph's light grey strokes, a couple of pixels wide.
    QVERIFY(pixelsNear(image, rect, iconColour, 12) > 20);
}

void TestDarkTheme::onlyTheRefreshButtonGetsTheGlyph_data()
{
    QTest::addColumn<bool>("glyph");

    // The row names double as object names, since the check reads them back through
    // currentDataTag(). "btn_refresh2" shows that the rule matches the whole name and not just its
    // beginning, and "unnamed" stands for a button with no object name at all.
    QTest::newRow("btn_refresh") << true;
    QTest::newRow("btn_getSummonerInfo") << false;
    QTest::newRow("btn_refresh2") << false;
    QTest::newRow("unnamed") << false;
}

void TestDarkTheme::onlyTheRefreshButtonGetsTheGlyph()
{
    QFETCH(bool, glyph);

    // Buttons without text, so that any light pixel can only be an image.
    QWidget holder;
    // Declared after `holder`, so it is destroyed first and removes itself from its parent. The
    // other way round, `holder` would try to delete an object that lives on the stack.
    QPushButton button(&holder);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if (name != QLatin1String("unnamed"))
        button.setObjectName(name);
    button.setGeometry(0, 0, 60, 30);
    holder.resize(60, 30);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));

    const QImage image = holder.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The colours of face and window (76 and 58) are far below the accepted 198 to 222, so a
    // button without the image is expected to give exactly 0.
    const int light = pixelsNear(image, image.rect(), iconColour, 12);
    if (glyph)
        QVERIFY(light > 20);
    else
        QCOMPARE(light, 0);
}

void TestDarkTheme::spinButtonsAtTheBounds_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QRgb>("upColour");
    QTest::addColumn<QRgb>("downColour");

    // The rows depend on the spin box's range being 0 to 10000. With other limits, 0 or 10000
    // would no longer be a bound, or setValue() would clamp the number. A button that cannot step
    // is expected in the window colour.
    QTest::newRow("at 0 it cannot step down") << 0 << faceColour << windowColour;
    QTest::newRow("in between") << 420 << faceColour << faceColour;
    QTest::newRow("at 10000 it cannot step up") << 10000 << windowColour << faceColour;
}

void TestDarkTheme::spinButtonsAtTheBounds()
{
    QFETCH(int, value);
    QFETCH(QRgb, upColour);
    QFETCH(QRgb, downColour);

    ui.sbox_queueId->setValue(value);
    // The option is filled by hand because the widget's own initStyleOption() is protected.
    // initFrom() sets only the general parts such as rectangle, palette and state, so the
    // sub-controls and the frame have to be added.
    QStyleOptionSpinBox option;
    option.initFrom(ui.sbox_queueId);
    option.subControls = QStyle::SC_All;
    option.frame = ui.sbox_queueId->hasFrame();
    QStyle *style = ui.sbox_queueId->style();
    // subControlRect() answers in the spin box's own coordinates. Adding this corner turns them
    // into positions in the grabbed image.
    const QPoint origin = rectOf(ui.sbox_queueId).topLeft();
    const QRect up = style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp,
                                           ui.sbox_queueId).translated(origin);
    const QRect down = style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown,
                                             ui.sbox_queueId).translated(origin);
    // Guards the colour checks below: a collapsed or overlapping button would have them measure
    // the wrong pixels.
    QVERIFY(up.height() >= 4 && down.height() >= 4);
    QVERIFY(up.bottom() < down.top());

    const QImage image = grab();
    QCOMPARE(rgbText(dominantColour(image, up)), rgbText(upColour));
    QCOMPARE(rgbText(dominantColour(image, down)), rgbText(downColour));
    // Both arrows are drawn, whatever the state.
    QVERIFY(pixelsNear(image, up, iconColour, 40) > 0);
    QVERIFY(pixelsNear(image, down, iconColour, 40) > 0);
    ui.sbox_queueId->setValue(0);
}

void TestDarkTheme::comboArrowArea_data()
{
    QTest::addColumn<QString>("objectName");

    QTest::newRow("paths") << "cbox_paths";
    QTest::newRow("increment") << "cbox_increment";
}

void TestDarkTheme::comboArrowArea()
{
    QFETCH(QString, objectName);

    auto *combo = window->findChild<QComboBox *>(objectName);
    QVERIFY(combo);
    // Built by hand for the same reason as the spin box's option, and translated to window
    // coordinates in the same way.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.subControls = QStyle::SC_All;
    option.editable = combo->isEditable();
    const QRect arrow = combo->style()
                            ->subControlRect(QStyle::CC_ComboBox, &option,
                                             QStyle::SC_ComboBoxArrow, combo)
                            .translated(rectOf(combo).topLeft());
    // 20 pixels for the arrow behind a divider of 1.
    QCOMPARE(arrow.width(), 1 + 20);

    const QImage image = grab();
    // The wide tolerance counts the blended edges of a small arrow too. The darkest value accepted
    // is 170, still far above the face at 76.
    QVERIFY(pixelsNear(image, arrow, iconColour, 40) > 10);
    // The divider: the field colour at partial opacity over the face.
    const QRect divider(arrow.left(), arrow.top() + 2, 1, arrow.height() - 4);
    const QRgb dividerColour = dominantColour(image, divider);
    // The red channel has to lie between 32 and 65. A missing divider would show the face at 76,
    // and a fully opaque one the field colour at 31; both fail.
    QVERIFY2(qRed(dividerColour) > qRed(fieldColour) && qRed(dividerColour) < qRed(faceColour) - 10,
             qPrintable(rgbText(dividerColour)));
}

void TestDarkTheme::selectionIsBlackOnBlue_data()
{
    QTest::addColumn<QString>("objectName");

    QTest::newRow("line edit") << "lineEdit_path";
    QTest::newRow("json pane") << "textEdit_json";
    QTest::newRow("result pane") << "textEdit_result";
}

void TestDarkTheme::selectionIsBlackOnBlue()
{
    QFETCH(QString, objectName);

    auto *widget = window->findChild<QWidget *>(objectName);
    const QString text = QStringLiteral("C:/Riot Games/League of Legends/LeagueClient.exe");
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->setText(text);
        line->selectAll();
    } else if (auto *pane = qobject_cast<QPlainTextEdit *>(widget)) {
        pane->setPlainText(text);
        pane->selectAll();
    }
    // A widget without focus may draw its selection from the palette's inactive colours, which are
    // not the ones examined here.
    widget->setFocus();
    const QImage image = grab();
    const QRect rect = rectOf(widget);
    // Tolerance 0 counts only the bare fill between the glyphs. The text is long enough to leave
    // plenty of it.
    QVERIFY(pixelsNear(image, rect, selectionColour, 0) > 100);
    // Selected text is black (the field colour is too light to pass here),
    // and none of it keeps the light text colour.
    QVERIFY(pixelsNear(image, rect, qRgb(0, 0, 0), 10) > 20);
    QCOMPARE(pixelsNear(image, rect, textColour, 0), 0);

    if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->clear();
    else if (auto *pane = qobject_cast<QPlainTextEdit *>(widget))
        pane->clear();
}

void TestDarkTheme::groupBoxTitleIsBold()
{
    // The style sheet's font is applied to the widget when it is polished, so font() reports it
    // and no render is needed.
    QVERIFY(ui.gbox->font().bold());
    // Only the title: the group box's contents keep the normal weight.
    QVERIFY(!ui.btn_getSummonerInfo->font().bold());
    QVERIFY(!ui.lbl_title_name->font().bold());
}

void TestDarkTheme::scrollBarsAreThin()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("{\"line\": %1, \"text\": \"%2\"}").arg(i).arg(QString(200, QLatin1Char('x')));
    // With wrapping on, long lines would be folded and the horizontal bar would have no reason to
    // appear. 200 lines of more than 200 characters overflow the pane in both directions.
    ui.textEdit_result->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.textEdit_result->setPlainText(lines.join(QLatin1Char('\n')));
    // The scroll bars get their visibility and geometry in the course of layout, so pending events
    // are handled before they are measured.
    QCoreApplication::processEvents();

    QScrollBar *vertical = ui.textEdit_result->verticalScrollBar();
    QScrollBar *horizontal = ui.textEdit_result->horizontalScrollBar();
    QVERIFY(vertical->isVisible() && horizontal->isVisible());
    QCOMPARE(vertical->width(), 14);
    QCOMPARE(horizontal->height(), 14);

    ui.textEdit_result->clear();
    // Back to the widget's default mode, so later checks find the pane as it was.
    ui.textEdit_result->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TestDarkTheme::pushButtonUnderMouseAndPressed()
{
    QPushButton *button = ui.btn_getSummonerInfo;
    const QRect rect = rectOf(button);

    moveMouseTo(button);
    QVERIFY(button->underMouse());
    QCOMPARE(rgbText(dominantColour(grab(), rect)), rgbText(hoverColour));

    // The mouse is still over the button, so this also shows that the pressed colour wins over the
    // hover colour.
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(button->isDown());
    QCOMPARE(rgbText(dominantColour(grab(), rect)), rgbText(fieldColour));
    QTest::mouseRelease(button, Qt::LeftButton);
}

void TestDarkTheme::comboBoxUnderMouseAndOpen()
{
    QComboBox *combo = ui.cbox_increment;
    const QRect rect = rectOf(combo);

    moveMouseTo(combo);
    QVERIFY(combo->underMouse());
    QCOMPARE(rgbText(dominantColour(grab(), rect)), rgbText(comboHoverColour));

    combo->showPopup();
    // The popup may take a moment to appear, so the check waits for it instead of testing once.
    QTRY_VERIFY(combo->view()->isVisible());
    // The popup is a window of its own and not part of the grab, so the rectangle shows just the
    // closed control. Its open colour has to win over the hover colour, as the mouse has not
    // moved.
    QCOMPARE(rgbText(dominantColour(grab(), rect)), rgbText(fieldColour));
    combo->hidePopup();
}

// The box as the program shows it at start: the real window's constructor
// opens it, and the picture is taken while it is up.
void TestDarkTheme::aboutBoxLinksAreReadable()
{
    // Filled by the handler while the box is open. By the time the constructor of `programWindow`
    // returns, the box is no longer there to be grabbed.
    QImage picture;
    QRect textRect;
    ModalAnswerer answerer;
    // Connected before `programWindow` is created, because the box opens and closes within that
    // constructor.
    connect(&answerer, &ModalAnswerer::boxSeen, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        // The box can hold other labels, for an icon for instance, so the right one is found by
        // its text. If none matches, `textRect` stays empty and the check after the constructor
        // fails.
        for (const QLabel *label : labels) {
            if (label->text() == aboutText())
                textRect = QRect(label->mapTo(box, QPoint(0, 0)), label->size());
        }
        picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    MainWindow programWindow;
    QCOMPARE(answerer.count(), 1);
    QVERIFY(!textRect.isEmpty());

    const QRgb ground = dominantColour(picture, textRect);
    QCOMPARE(rgbText(ground), rgbText(windowColour));
    // Two links, "点击加入" each, four characters of 17 px.
    const QList<Underline> underlines = underlinesIn(picture, textRect, ground, 40);
    // At least two, not exactly two, since an underline two pixels thick yields two runs. Four
    // characters of 17 pixels come to 68, well over the 40 asked for.
    QVERIFY2(underlines.size() >= 2, qPrintable(QString::number(underlines.size())));
    const QRgb link = underlines.first().colour;
    // On two lines of text, 17 px apart at least (the runs come top down).
    QVERIFY(underlines.last().rect.y() - underlines.first().rect.y() >= 17);
    for (const Underline &underline : underlines) {
        QCOMPARE(rgbText(underline.colour), rgbText(link));
        // The words above the line are drawn in its colour too.
        const QRect words = underline.rect.adjusted(0, -16, 0, -2);
        // For an underline at y = 100, `words` covers rows 84 to 98, which leaves out the line
        // itself and the row just above it. The exact match counts pixels that a stroke covers
        // completely.
        QVERIFY2(pixelsNear(picture, words, link, 0) > 20, qPrintable(rgbText(link)));
    }

    // 4.5:1 is the WCAG AA minimum for text of normal size.
    const double ratio = contrastRatio(link, ground);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                          .arg(rgbText(link), rgbText(ground))
                                          .arg(ratio, 0, 'f', 2)));
    // No label of the program marks a link visited, so its colour is read
    // from the palette that would draw it.
    const QRgb visited = QApplication::palette().color(QPalette::LinkVisited).rgb();
    QVERIFY2(contrastRatio(visited, ground) >= 4.5, qPrintable(rgbText(visited)));
}

void TestDarkTheme::queueCellUnderMouse_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QRgb>("atRest");
    QTest::addColumn<QRgb>("underMouse");

    QTest::newRow("name") << 5 << 0 << windowColour << comboHoverColour;
    QTest::newRow("number") << 5 << 1 << windowColour << comboHoverColour;
    // Header cells are expected to have the same colour twice, as they do not react to the mouse.
    QTest::newRow("header") << 0 << 0 << faceColour << faceColour;
    QTest::newRow("ID header") << 16 << 1 << faceColour << faceColour;
}

// The cell under the mouse lights up, its neighbour in the row does not.
void TestDarkTheme::queueCellUnderMouse()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QRgb, atRest);
    QFETCH(QRgb, underMouse);

    QWidget *cell = queueCell(row, column);
    // The panel's cells are in columns 0 and 1, so the subtraction picks the other one.
    QWidget *neighbour = queueCell(row, 1 - column);
    QVERIFY(cell && neighbour);
    // Depends on cleanup() having parked the mouse after the previous row, or the cell could
    // already be lit.
    QCOMPARE(rgbText(dominantColour(grab(), rectOf(cell))), rgbText(atRest));

    QTest::mouseMove(cell);
    QTRY_VERIFY(cell->underMouse());
    const QImage image = grab();
    QCOMPARE(rgbText(dominantColour(image, rectOf(cell))), rgbText(underMouse));
    QCOMPARE(rgbText(dominantColour(image, rectOf(neighbour))), rgbText(atRest));
}

// The brightest pixel of a cell: the colour of its text, where a stroke
// covers a whole pixel.
QRgb brightest(const QImage &image, const QRect &rect)
{
    // Starts at black with luminance 0, which any lighter pixel replaces. This finds the text only
    // because it is lighter than its ground; in a cell without text the result is a colour of the
    // ground.
    QRgb found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (relativeLuminance(image.pixel(x, y)) > relativeLuminance(found))
                found = image.pixel(x, y);
    return found;
}

void TestDarkTheme::dimmedQueueRowsStayReadable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("underMouse");
    QTest::addColumn<bool>("dimmed");

    // The row numbers go with the layout of the panel and with the two queues reported in the
    // check, 450 as available and 700 as disabled. Moving a queue in the panel means changing them
    // here.
    QTest::newRow("not offered, name") << 6 << 0 << false << true;
    QTest::newRow("not offered, number") << 6 << 1 << false << true;
    QTest::newRow("not offered, under the mouse") << 6 << 0 << true << true;
    QTest::newRow("not listed, group 2") << 17 << 0 << false << true;
    QTest::newRow("offered") << 5 << 0 << false << false;
    QTest::newRow("offered, under the mouse") << 5 << 1 << true << false;
}

// Rows the client does not offer are drawn dimmed, and still readable:
// 3:1 at least against the ground they are drawn on, at rest and under the
// mouse.
void TestDarkTheme::dimmedQueueRowsStayReadable()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, underMouse);
    QFETCH(bool, dimmed);
    auto *panel = ui.widget_queues->findChild<QueuesPanel *>();
    ClientQueue aram;
    aram.id = 450;
    aram.name = QStringLiteral("极地大乱斗");
    aram.availability = ClientQueue::Availability::Available;
    // A copy, so the two entries share a name and differ only in id and availability.
    ClientQueue clash = aram;
    clash.id = 700;
    clash.availability = ClientQueue::Availability::PlatformDisabled;
    panel->showClientQueues({aram, clash});

    QWidget *cell = queueCell(row, column);
    if (underMouse) {
        QTest::mouseMove(cell);
        QTRY_VERIFY(cell->underMouse());
    }
    const QImage image = grab();
    const QRgb ground = dominantColour(image, rectOf(cell));
    const QRgb text = brightest(image, rectOf(cell));
    // The panel is put back before the comparisons, since the first one to fail would leave the
    // function and skip it.
    panel->forgetClient();

    QCOMPARE(rgbText(ground), rgbText(underMouse ? comboHoverColour : windowColour));
    if (dimmed) {
        // Keeps the dimmed text visibly apart from the normal one: its luminance has to stay below
        // about 0.48. The 3:1 that follows sets the lower end, about 0.22 on the window grey and
        // 0.39 on the lighter hover ground, so the colour has a narrow band to fit in.
        QVERIFY2(contrastRatio(text, textColour) > 1.5, qPrintable(rgbText(text)));
        const double ratio = contrastRatio(text, ground);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(rgbText(text), rgbText(ground)).arg(ratio, 0, 'f', 2)));
    } else {
        QCOMPARE(rgbText(text), rgbText(textColour));
    }
}

void TestDarkTheme::outcomeLineColours_data()
{
    QTest::addColumn<QString>("outcome"); // the line's dynamic property, as the window sets it
    QTest::newRow("success") << QStringLiteral("success");
    QTest::newRow("failure") << QStringLiteral("failure");
    QTest::newRow("waiting") << QString();
}

// The line of the last press: its words say how it went, and its colour
// repeats it, readable at 4.5:1 at least on the window grey; a line that is
// neither keeps the text colour.
void TestDarkTheme::outcomeLineColours()
{
    QFETCH(QString, outcome);
    QLabel *line = ui.lbl_outcome;
    line->setText(QStringLiteral("已创建房间：极地大乱斗（450）"));
    line->setProperty("outcome", outcome);
    // Changing a dynamic property does not make Qt match the style sheet's selectors again.
    // Unpolishing and polishing does, and without it the line would keep its former colour.
    line->style()->unpolish(line);
    line->style()->polish(line);
    QCoreApplication::processEvents();

    const QImage image = grab();
    const QRgb ground = dominantColour(image, rectOf(line));
    const QRgb text = brightest(image, rectOf(line));
    line->setText(QString());
    // An invalid QVariant removes the dynamic property altogether. The line is polished once more
    // so that the colour goes with it, and all this comes before the comparisons so that a failure
    // cannot skip it.
    line->setProperty("outcome", QVariant());
    line->style()->unpolish(line);
    line->style()->polish(line);

    QCOMPARE(rgbText(ground), rgbText(windowColour));
    const double ratio = contrastRatio(text, ground);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(rgbText(text), rgbText(ground)).arg(ratio, 0, 'f', 2)));
    if (outcome.isEmpty())
        QCOMPARE(rgbText(text), rgbText(textColour));
    // Green for success, red for failure: the hue says which.
    if (outcome == QLatin1String("success"))
        QVERIFY2(qGreen(text) > qRed(text) + 40, qPrintable(rgbText(text)));
    // The margin of 40 rules out a neutral colour such as the normal text, whose red and green are
    // 225 and 224.
    if (outcome == QLatin1String("failure"))
        QVERIFY2(qRed(text) > qGreen(text) + 40, qPrintable(rgbText(text)));
}

void TestDarkTheme::sheetImagesResolve_data()
{
    QTest::addColumn<QString>("path");

    // The rows come from the sheet itself, so an image added there is checked without touching
    // this test.
    for (const QString &url : sheetUrls())
        QTest::newRow(qPrintable(url)) << url;
}

void TestDarkTheme::sheetImagesResolve()
{
    QFETCH(QString, path);

    // Ties the sheet to the one directory that resourceShipsOnlyReferencedIcons() lists, so the
    // two checks cover the same files from both sides.
    QVERIFY2(path.startsWith(QLatin1String(":/resources/Dark/")), qPrintable(path));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // A file can exist and still not parse as SVG, in which case the control would show no image.
    QVERIFY(QSvgRenderer(path).isValid());
}

void TestDarkTheme::resourceShipsOnlyReferencedIcons()
{
    const QStringList referenced = sheetUrls();
    const QStringList shipped = QDir(QStringLiteral(":/resources/Dark")).entryList(QDir::Files);
    // Asked for by name because the loop below has nothing to object to in an empty directory.
    for (const char *icon : {"refresh.svg", "updown.svg", "down.svg", "up.svg"})
        QVERIFY2(shipped.contains(QLatin1String(icon)), icon);
    for (const QString &file : shipped) {
        // entryList() gives bare file names, while the sheet holds full resource paths, so the
        // directory is put back in front before comparing.
        const QString path = QStringLiteral(":/resources/Dark/") + file;
        QVERIFY2(referenced.contains(path), qPrintable(path + QStringLiteral(" is shipped but unused")));
    }
}

void TestDarkTheme::iconDrawings_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("refresh") << ":/resources/Dark/refresh.svg";
    QTest::newRow("updown") << ":/resources/Dark/updown.svg";
    QTest::newRow("down") << ":/resources/Dark/down.svg";
    QTest::newRow("up") << ":/resources/Dark/up.svg";
}

void TestDarkTheme::iconDrawings()
{
    QFETCH(QString, path);

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 24, 24));

    // Light grey strokes on a transparent ground, and nothing else.
    const QImage image = renderSvg(path, QSize(96, 96));
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only fully covered pixels are held to the exact colour. Those on the anti-aliased
            // edges are partly transparent and are passed over.
            if (qAlpha(pixel) == 255) {
                ++opaque;
                QVERIFY2(near(pixel, iconColour, 0), qPrintable(rgbText(pixel)));
            }
        }
    }
    // An empty drawing would get through the loop without a complaint, and this count catches it.
    // The view box of 24 is rendered at 96, four pixels to a unit, so the pixel examined next,
    // (48, 48), is the point (12, 12) of the drawing.
    QVERIFY(opaque > 200);
    // Strokes only, no fill: the middle of each drawing stays clear.
    QCOMPARE(qAlpha(image.pixel(48, 48)), 0);
}

void TestDarkTheme::upArrowIsTheDownArrowTurned()
{
    const QSize size(48, 48);
    const QImage down = renderSvg(QStringLiteral(":/resources/Dark/down.svg"), size);
    // Compared pixel for pixel: the two files have to render to the same picture.
    QCOMPARE(renderSvg(QStringLiteral(":/resources/Dark/updown.svg"), size), down);
    const QImage up = renderSvg(QStringLiteral(":/resources/Dark/up.svg"), size);
    // Shows first that the arrows really differ. A drawing that looks the same upside down would
    // pass the next comparison without being turned at all.
    QVERIFY(largestDifference(up, down) > 200);
    // Equal but for the anti-aliasing, which is not symmetric to the pixel.
    QVERIFY(largestDifference(up, down.mirrored(true, true)) <= 32);
}

// Provides main() with an application object, which `qApp` and the widgets need. The moc file has
// to be included after it because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestDarkTheme)
#include "tst_darktheme.moc"
