#ifndef CONTACTINFO_H
#define CONTACTINFO_H

#include <QtGlobal>

// The project's contact lines in the about box, kept in one place. The links
// point at reserved example domains until the project has pages of its own,
// and the group number stays 0 until it has a chat group. The words are
// translated where the about box shows them.
namespace ContactInfo {

// "<site><user id> <link>."
constexpr char videoSite[] = QT_TRANSLATE_NOOP("AboutDialog", "视频网站：");
constexpr char videoUserId[] = "vantorel";
constexpr char videoProfileUrl[] = "https://video.example.org/vantorel";

// "<label> <number> <link>"
constexpr char chatGroupLabel[] = QT_TRANSLATE_NOOP("AboutDialog", "Vantorel交流群：");
constexpr int chatGroupNumber = 0;
constexpr char chatGroupInviteUrl[] = "https://chat.example.com/join/vantorel";

constexpr char thanks[] = QT_TRANSLATE_NOOP("AboutDialog", "感谢每一位参与测试的朋友.");

} // namespace ContactInfo

#endif
