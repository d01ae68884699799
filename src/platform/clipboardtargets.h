#pragma once

namespace quorvo {

// The formats a clipboard change is read in, whichever display server offers it.
// Text, in the order of preference: the first one offered is read, as UTF-8 (STRING as
// Latin-1).
inline constexpr const char *TextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8",
                                              "text/plain", "STRING"};
// Password managers (and KDE programs) offer it with the data "secret" beside a password
// they put on the clipboard, so that a history leaves it out.
inline constexpr const char *PasswordManagerHint = "x-kde-passwordManagerHint";
// Read whenever offered, besides text and pictures.
inline constexpr const char *OtherTargets[] = {
    PasswordManagerHint, "text/uri-list",       "x-special/gnome-copied-files",
    "text/html",         "text/x-moz-url-priv", "chromium/x-source-url",
    "text/rtf",          "application/rtf",     "text/richtext"};
// The picture read when several are offered: lossless first, else the first image/* type.
inline constexpr const char *PreferredPictureTargets[] = {"image/png", "image/bmp"};

} // namespace quorvo
