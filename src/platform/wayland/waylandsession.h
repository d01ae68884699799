#pragma once

#include "platform/fetchedselection.h"

#include <QObject>
#include <QString>
#include <memory>

namespace quorvo {

// The program's own connection to the Wayland compositor, served by a thread of its own so
// that a clipboard offer is read (and this program's own offers answered) while the
// user-interface thread is busy. Through the data-control protocol (ext-data-control-v1, else
// zwlr-data-control-unstable-v1) it sees every clipboard change without having the focus;
// through zwlr-foreign-toplevel-management-unstable-v1 it knows the app id of the window in
// front. Every change arrives, in order, through fetched().
class WaylandSession final : public QObject
{
    Q_OBJECT
public:
    // The process's session, connected on first use and shared by the clipboard reader,
    // writer and the window information; null where no Wayland compositor answers.
    static std::shared_ptr<WaylandSession> shared();
    ~WaylandSession() override;

    // Whether the compositor offers data control: without it no change is seen, and nothing
    // can be put on the clipboard, while another program has the focus.
    bool dataControl() const;
    // Whether the window in front can be told (a toplevel list with focus state is offered).
    bool knowsFrontWindow() const;
    // Whether key presses can be sent (zwp-virtual-keyboard-unstable-v1 is offered).
    bool canSendKeys() const;

    void setPicturesWanted(bool wanted);
    void setSizeLimit(qint64 bytes);

    // Offers formats (MIME type and bytes) as the clipboard's content from now on, until
    // another program takes the clipboard. False without data control.
    bool setSelection(const SelectionFormats &formats);

    // The app id of the window in front; empty when none or when it cannot be told.
    QString frontAppId() const;
    QString frontTitle() const;
    // The front program when the change being handled came (set by the reader as it hands
    // a change on): Wayland tells no owner of the clipboard.
    QString announcedProgram() const { return m_announcedProgram; }
    void setAnnouncedProgram(const QString &program) { m_announcedProgram = program; }

    // Ctrl down, V down, V up, Ctrl up through the virtual keyboard; false without one.
    bool sendPaste();

Q_SIGNALS:
    // Emitted on the session's thread; connect with a queued connection.
    void fetched(const quorvo::FetchedSelection &selection);

private:
    WaylandSession();
    bool start();

    struct Private;
    std::unique_ptr<Private> d;
    QString m_announcedProgram;
};

} // namespace quorvo
