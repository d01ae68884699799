#pragma once

#include "repository/iconlist.h" // IsImageExtension, the picture list

#include <QString>

namespace quorvo {

// The extension lists of the preview, each compared in lower case with its dot (".png").
bool IsHtmlFileExtension(const QString &extension);
bool IsMediaExtension(const QString &extension);
bool IsAudioExtension(const QString &extension); // the media that have no picture
bool IsOfficeExtension(const QString &extension);

// The lower-cased extension of a path or caption with its dot; empty when it has none.
QString LowerExtension(const QString &path);

// Whether a program (executable file name, lower case) is a file manager: what a file list
// on the clipboard is pasted into.
bool IsFileManager(const QString &program);

} // namespace quorvo
