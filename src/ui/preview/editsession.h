#pragma once

namespace quorvo {

struct CoreContext;

// What happens to an edit in the preview when the user leaves it. The preview's editor only
// says whether it holds a change; whether that change is kept, dropped or still being worked
// on is decided here, by the user's setting or by asking.
class EditSession final
{
public:
    enum class Leave { Save, Discard, Stay };

    // Asks through the state's prompter of the moment, by its settings of the moment.
    explicit EditSession(const CoreContext &state);

    // The user moves away from the edit (another item, closing, the tray, the hot-key menu).
    // Nothing changed: discarded without a word. Otherwise saved or asked, as the
    // LeaveEditOption setting says. While a question is open, every further leaving stays:
    // the events that run meanwhile must not ask again or drop the edit under the dialog.
    Leave leaving(bool modified);
    // Escape in the editor: a change is dropped only when the user agrees.
    Leave discardRequested(bool modified);
    bool asking() const { return m_asking; }

private:
    const CoreContext &m_state;
    bool m_asking = false;
};

} // namespace quorvo
