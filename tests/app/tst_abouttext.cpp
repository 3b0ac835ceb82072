/*
 * Checks the about box's HTML in three independent ways, each starting from a fresh call of
 * aboutText(). One parses it as XML and compares the paragraph's direct children with an exact
 * list, another collects the links, and the last loads it into a QTextDocument and looks at the
 * resulting blocks. The XML helpers turn markup into plain values, so the tests compare lists and
 * not raw strings.
 */
#include <QtTest>

#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>

#include "app/aboutdialog.h"
#include "app/contactinfo.h"

// The about box's text, read back as the markup it is and as Qt lays it out.
class TestAboutText : public QObject
{
    Q_OBJECT

private slots:
    void elements();
    void links();
    void layout();
};

namespace {

// One child of the paragraph: its tag, its style attribute ("-" when it
// has none) and its text, links included.
struct Element
{
    QString name;
    QString style;
    QString text;
};

// QCOMPARE needs this operator for Element, and finds toString below by argument lookup to print
// both sides when they differ.
bool operator==(const Element &a, const Element &b)
{
    return a.name == b.name && a.style == b.style && a.text == b.text;
}

// QTest::toString returns a heap copy that QCOMPARE frees. The three-argument arg() fills its
// places in one pass, so a "%1" inside the text is not expanded again.
char *toString(const Element &element)
{
    return QTest::toString(QStringLiteral("<%1 style=%2>%3")
                               .arg(element.name, element.style, element.text));
}

// The fragment's children, or nothing when it is not a single well-formed
// paragraph.
QList<Element> paragraphChildren(const QString &fragment)
{
    QXmlStreamReader xml(fragment);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("p"))
        return {};
    QList<Element> children;
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        Element element{xml.name().toString(),
                        attributes.hasAttribute(QLatin1String("style"))
                            ? attributes.value(QLatin1String("style")).toString()
                            : QStringLiteral("-"),
                        QString()};
        // Reads up to the element's own end tag, with the text of nested links folded in. The loop
        // therefore goes on with the next sibling and doesn't step into children; a "br" gives an
        // empty string.
        element.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        children.append(element);
    }
    // Nothing may follow the paragraph.
    while (!xml.atEnd())
        xml.readNext();
    // Catches broken markup inside the paragraph, which also ends the loop above early, and
    // content after it, since XML allows one root element. The empty list then fails the caller's
    // size check.
    if (xml.hasError())
        return {};
    return children;
}

QList<QPair<QString, QString>> linksOf(const QString &fragment)
{
    QList<QPair<QString, QString>> links;
    QXmlStreamReader xml(fragment);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("a")) {
            // Has to be read before readElementText(), which moves the reader on to the end tag,
            // where the attributes are gone. That call also raises an error if the link holds a
            // child element, and the loop then ends.
            const QString href = xml.attributes().value(QLatin1String("href")).toString();
            links.append({href, xml.readElementText()});
        }
    }
    return links;
}

} // namespace

void TestAboutText::elements()
{
    using namespace ContactInfo;
    const Element br{QStringLiteral("br"), QStringLiteral("-"), QString()};
    // Styles are compared as exact strings, so the absence of a closing semicolon here matters:
    // the first two spans in the list do have one.
    const QString body = QStringLiteral("font-size:17px");
    const auto span = [&](const QString &text) { return Element{QStringLiteral("span"), body, text}; };
    const auto center = [&](const QString &text) { return Element{QStringLiteral("center"), body, text}; };
    const QList<Element> expected{
        {QStringLiteral("span"), QStringLiteral("font-size:26px;"), QStringLiteral("Vantorel")},
        {QStringLiteral("span"), QStringLiteral("font-size:17px;"), QStringLiteral(" 英雄联盟自定义房间工具")},
        {QStringLiteral("span"), QStringLiteral("-"), QStringLiteral(" 1.3.0.0")},
        br, br,
        center(QStringLiteral("此软件的开发完全遵循Riot开发者协议.")),
        center(QStringLiteral("不修改游戏的任何文件或内存.")),
        center(QStringLiteral("所有效果皆为调用Riot League of Legends开放API实现.")),
        br,
        {QStringLiteral("b"), QStringLiteral("font-size:18px;color:#ffff00"), QString()},
        br, br,
        span(QStringLiteral("如有任何问题请联系作者 Brenth.")),
        br,
        span(QString::fromUtf8(videoSite) + QString::fromUtf8(videoUserId) + QStringLiteral(" 点击加入.")),
        br,
        span(QString::fromUtf8(chatGroupLabel) + QStringLiteral(" %1 点击加入").arg(chatGroupNumber)),
        br,
        span(QString::fromUtf8(thanks)),
        br,
    };

    const QList<Element> children = paragraphChildren(aboutText());
    // Comes before the loop because QCOMPARE returns on failure, which keeps children.at(i) within
    // range.
    QCOMPARE(children.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(children.at(i), expected.at(i));
}

void TestAboutText::links()
{
    const QList<QPair<QString, QString>> expected{
        {QString::fromUtf8(ContactInfo::videoProfileUrl), QStringLiteral("点击加入")},
        {QString::fromUtf8(ContactInfo::chatGroupInviteUrl), QStringLiteral("点击加入")},
    };
    QCOMPARE(linksOf(aboutText()), expected);
    for (const auto &link : expected) {
        // StrictMode reports malformed characters as an invalid URL, where the default mode would
        // quietly repair them.
        const QUrl url(link.first, QUrl::StrictMode);
        QVERIFY2(url.isValid() && url.scheme() == QLatin1String("https"), qPrintable(link.first));
    }
}

// The message box decides on rich text by a look at the text's start, then
// lays it out as QTextDocument does.
void TestAboutText::layout()
{
    QVERIFY(Qt::mightBeRichText(aboutText()));
    QTextDocument document;
    document.setHtml(aboutText());

    const QTextBlock heading = document.begin();
    // Qt turns a "br" into a line separator inside the same block, so the heading is the first
    // section of the block's text and not the whole of it.
    QCOMPARE(heading.text().section(QChar::LineSeparator, 0, 0),
             QStringLiteral("Vantorel 英雄联盟自定义房间工具 1.3.0.0"));
    QCOMPARE(heading.begin().fragment().charFormat().property(QTextFormat::FontPixelSize).toInt(), 26);

    const QStringList centred{
        QStringLiteral("此软件的开发完全遵循Riot开发者协议."),
        QStringLiteral("不修改游戏的任何文件或内存."),
        QStringLiteral("所有效果皆为调用Riot League of Legends开放API实现."),
    };
    for (const QString &line : centred) {
        // A line that isn't found gives a null cursor, whose block is invalid; the next check
        // reports that. Comparing the whole block text then proves that the line stands alone in
        // its block.
        const QTextBlock block = document.find(line).block();
        QVERIFY2(block.isValid(), qPrintable(line));
        QCOMPARE(block.text(), line);
        // The mask drops the vertical alignment bits, which would otherwise spoil the comparison.
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
}

QTEST_MAIN(TestAboutText)
#include "tst_abouttext.moc"
