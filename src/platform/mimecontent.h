#pragma once

#include "platform/fetchedselection.h"

class QMimeData;

namespace quorvo {

// Reads the formats of a clipboard offer, named by their X11 targets (which Qt hands over as
// MIME types), into the terms of the capture logic:
// - text/html (UTF-8, or UTF-16 with a byte-order mark) becomes an "HTML Format" block, with
//   the source address from text/x-moz-url-priv or chromium/x-source-url when offered;
// - text/rtf, application/rtf and text/richtext are the rich text;
// - image/* is the picture;
// - the file: entries of text/uri-list, or else of x-special/gnome-copied-files, are the
//   file list, and the plain text offered beside a file list is its rendering, not text;
// - x-kde-passwordManagerHint with the data "secret" marks the copy as concealed.
ClipboardContent ContentFromMimeData(const QMimeData &mime, bool decodePicture = true);

// The same for a change fetched ahead of its handling, with its reason when it was not read.
ClipboardContent ContentFromFetched(const FetchedSelection &fetched, bool decodePicture = true);

} // namespace quorvo
