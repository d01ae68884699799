#pragma once

#include <QString>

namespace quorvo {

struct CoreContext;

// The settings dialog's language box as the language logic sees it. None of these calls
// may run cbLangsPropertiesChange by itself: the logic runs it wherever the selection
// changes, and the dialog runs it for the user's own choice (QComboBox::activated), with
// signals blocked while the logic fills or selects.
class LanguageBox
{
public:
    virtual ~LanguageBox() = default;
    virtual void clearEntries() = 0;
    virtual void addEntry(const QString &text) = 0;
    virtual int entryCount() const = 0;
    virtual QString entry(int index) const = 0;
    virtual int selectedIndex() const = 0; // -1: nothing selected
    virtual void setSelectedIndex(int index) = 0;
    // The label beside the box.
    virtual void setLabelText(const QString &text) = 0;
    // Shows the dialog in the language just chosen (TranslateForm on the dialog).
    virtual void retranslateDialog() = 0;
};

// "English" first, then each "*.clf" file of SettingsFolder by name without the
// extension; selects the entry equal to Language (letter case ignored) or "English" and
// reacts to that selection as to any other.
void FillLanguageList(CoreContext &ctx, LanguageBox &box);

// Reacts to the box's selection: an installed language becomes Language (saved) and the
// dialog is translated at once; a missing file puts the box back to "English".
void cbLangsPropertiesChange(CoreContext &ctx, LanguageBox &box);

} // namespace quorvo
