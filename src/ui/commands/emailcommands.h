#pragma once

#include <QObject>
#include <QPointer>

namespace quorvo {

struct AppState;
class PreviewCommands;
class TfrmEmail;
class TfrmMain;

// Lays the e-mail composer over the preview area while an address item is focused.
class EmailCommands final : public QObject
{
    Q_OBJECT

public:
    EmailCommands(AppState &state, TfrmMain &frm, PreviewCommands &preview);

    ~EmailCommands() override;

    TfrmEmail *composer() const;

private:
    void CreateEmail(const QString &address, bool enabled);
    void closeComposer();

    AppState &m_state;
    TfrmMain &m_frm;
    PreviewCommands &m_preview;
    QPointer<TfrmEmail> m_email;
};

} // namespace quorvo
