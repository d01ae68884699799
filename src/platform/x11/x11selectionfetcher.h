#pragma once

#include "platform/fetchedselection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>

namespace quorvo {

// Fetches the CLIPBOARD selection the moment its owner changes, on a thread of its own with
// a connection of its own, so that the offer is read while its owner still holds it even
// when the user-interface thread is busy (a copy program such as xclip ends as soon as the
// next copy takes the clipboard). Each change arrives, in order, through fetched().
class X11SelectionFetcher final : public QObject
{
    Q_OBJECT
public:
    explicit X11SelectionFetcher(QObject *parent = nullptr);
    ~X11SelectionFetcher() override;

    // False when there is no X server or it lacks XFixes.
    bool start();
    // Pictures are large: their bytes are fetched only while they would be kept.
    void setPicturesWanted(bool wanted) { m_picturesWanted = wanted; }
    // Copies larger than this many bytes are refused before or as soon as their size shows,
    // not read whole; 0: no limit.
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

Q_SIGNALS:
    // Emitted on the fetcher's thread; connect with a queued connection.
    void fetched(const quorvo::FetchedSelection &selection);

private:
    std::thread m_thread;
    int m_stopFd = -1;
    std::atomic<bool> m_picturesWanted{true};
    std::atomic<qint64> m_sizeLimit{0};
    void *m_connection = nullptr; // xcb_connection_t, only touched by the thread after start
};

} // namespace quorvo
