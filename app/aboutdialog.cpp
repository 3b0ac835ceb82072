#include "app/aboutdialog.h"

#include <QCoreApplication>

#include "app/contactinfo.h"
#include "app/version.h"

namespace {

// The translators' context of the about box's words.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(AboutDialog)
};

const QString bodyStyle = QStringLiteral("font-size:17px");

QString element(const QString &name, const QString &style, const QString &content)
{
    const QString attribute = style.isEmpty()
        ? QString()
        : QStringLiteral(" style=\"%1\"").arg(style);
    return QStringLiteral("<%1%2>%3</%1>").arg(name, attribute, content);
}

QString span(const QString &style, const QString &content)
{
    return element(QStringLiteral("span"), style, content);
}

QString center(const QString &content)
{
    return element(QStringLiteral("center"), bodyStyle, content);
}

QString lineBreaks(int count)
{
    return QStringLiteral("<br/>").repeated(count);
}

QString escaped(const char *utf8)
{
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

// A text of ContactInfo's, in the window's language.
QString translated(const char *source)
{
    return Texts::tr(source).toHtmlEscaped();
}

QString joinLink(const char *url)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped(url), Texts::tr("点击加入").toHtmlEscaped());
}

QString heading()
{
    return span(QStringLiteral("font-size:26px;"), QStringLiteral("Vantorel"))
        + span(QStringLiteral("font-size:17px;"), QLatin1Char(' ') + Texts::tr("英雄联盟自定义房间工具").toHtmlEscaped())
        + span(QString(), QLatin1Char(' ') + appVersion);
}

QString rules()
{
    return center(Texts::tr("此软件的开发完全遵循Riot开发者协议.").toHtmlEscaped())
        + center(Texts::tr("不修改游戏的任何文件或内存.").toHtmlEscaped())
        + center(Texts::tr("所有效果皆为调用Riot League of Legends开放API实现.").toHtmlEscaped());
}

QString usageNotice()
{
    return element(QStringLiteral("b"), QStringLiteral("font-size:18px;color:#ffff00"), QString());
}

QString contactLines()
{
    using namespace ContactInfo;
    const QString videoLine = translated(videoSite) + escaped(videoUserId) + QLatin1Char(' ')
        + joinLink(videoProfileUrl) + QLatin1Char('.');
    const QString groupLine = translated(chatGroupLabel) + QLatin1Char(' ')
        + QString::number(chatGroupNumber) + QLatin1Char(' ') + joinLink(chatGroupInviteUrl);
    return span(bodyStyle, Texts::tr("如有任何问题请联系作者 Brenth.").toHtmlEscaped()) + lineBreaks(1)
        + span(bodyStyle, videoLine) + lineBreaks(1)
        + span(bodyStyle, groupLine) + lineBreaks(1)
        + span(bodyStyle, translated(thanks)) + lineBreaks(1);
}

} // namespace

// The version and the group number are put in as they are built rather than
// through QString::arg() on the whole text: a link with a percent escape
// ("%2F") would otherwise be taken for a placeholder.
QString aboutTitle()
{
    return Texts::tr("声明");
}

QString aboutText()
{
    return QStringLiteral("<p>") + heading() + lineBreaks(2) + rules() + lineBreaks(1)
        + usageNotice() + lineBreaks(2) + contactLines() + QStringLiteral("</p>");
}
