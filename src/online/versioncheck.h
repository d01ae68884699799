#pragma once

#include "online/updatedownload.h"

#include <QByteArray>
#include <QString>
#include <atomic>

namespace quorvo {

// This program's version, 2.1.5, as the vendor's version file writes it.
inline constexpr int ProgramVersionNumber = 215;

// Where new versions are published and the key their manifests must be signed with.
struct UpdateSource
{
    QString site;            // base address, ending in "/"
    QByteArray publicKeyDer; // DER SubjectPublicKeyInfo; empty: nothing can be installed

    // The build's values (QUORVO_VENDOR_SITE, QUORVO_UPDATE_PUBLIC_KEY). The environment
    // variables of the same names, when set, replace them for this run: base address, and
    // the key as base64 DER.
    static UpdateSource configured();

    QString versionFileAddress() const;
    QString programAddress() const;
    // The release's manifest (see UpdateManifest) and its detached signature.
    QString manifestAddress() const;
    QString manifestSignatureAddress() const;
};

// The version file's text, trimmed, as a decimal integer; -1 for anything else.
int ParseVersionText(const QByteArray &text);

enum class UpdateOutcome {
    Unreachable,    // no answer to the version request
    UpToDate,       // the published number is not higher than ours
    NewerFound,     // higher, and only a check was asked for
    NewerReadOnly,  // higher, but this program's folder is not the user's to write
    UpdaterStarted, // downloaded, verified, and the updater copy started
    DownloadFailed, // no complete answer for the manifest or the program, or an empty one
    Refused,        // an unsigned or older release, or not the program signed; nothing kept
    Cancelled,      // the user stopped the download; nothing kept
    FileError,      // a file of the update could not be written, copied or started
};

struct UpdateCheck
{
    UpdateOutcome outcome = UpdateOutcome::Unreachable;
    int published = -1;
    QString detail; // the reason behind a failure
};

// Compares the published version with ours and, unless checkOnly, fetches the release's
// manifest and checks its signature, then requires its version above ours, downloads the new
// program into `folder` as "newversion", requires its SHA-256 to be the manifest's, copies it
// to "zelup" and starts that copy, which replaces the program once it has ended. The version
// file only tells whether to look: it is not signed. Blocks: call it off the user-interface
// thread. `progress` and `cancel` follow the program's download.
UpdateCheck CheckVersion(const QString &folder, bool checkOnly, const UpdateSource &source,
                         const UpdateProgress &progress = {},
                         const std::atomic_bool *cancel = nullptr);

// Whether the user can replace files in `folder`: false for a system-wide installation,
// which the package manager updates.
bool IsFolderWritable(const QString &folder);

} // namespace quorvo
