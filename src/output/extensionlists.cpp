#include "output/extensionlists.h"

#include <QFileInfo>
#include <algorithm>
#include <initializer_list>

namespace quorvo {

namespace {

bool inList(const QString &value, std::initializer_list<const char *> list)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const char *entry) { return value == QLatin1String(entry); });
}

} // namespace

bool IsHtmlFileExtension(const QString &e)
{
    return inList(e, {".xml", ".htm", ".html"});
}

bool IsMediaExtension(const QString &e)
{
    return inList(e, {".avi", ".wmv", ".wm", ".mp3", ".asx", ".mpg", ".mpeg", ".swf", ".mp4",
                      ".wav", ".flv"});
}

bool IsAudioExtension(const QString &e)
{
    return inList(e, {".mp3", ".wav"});
}

bool IsOfficeExtension(const QString &e)
{
    return inList(e, {".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx"});
}

QString LowerExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool IsFileManager(const QString &program)
{
    return inList(program, {"nautilus", "dolphin", "thunar", "nemo", "caja", "pcmanfm",
                            "pcmanfm-qt", "konqueror", "spacefm", "doublecmd", "krusader"});
}

} // namespace quorvo
