#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QStatusBar;

namespace quorvo {

struct CoreContext;

// The bug report, read-only; a click in it copies it to the clipboard once, for the user
// to send to the support address by hand.
class TfrmBugReport final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBugReport(const CoreContext &ctx, QWidget *parent = nullptr);

    QPlainTextEdit *mReport() const { return m_mReport; }
    QLabel *statusText() const { return m_status; }
    void mReportClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();

    const CoreContext &m_ctx;
    QPlainTextEdit *m_mReport = nullptr;
    QStatusBar *m_dxStatusBar1 = nullptr;
    QLabel *m_status = nullptr;
    bool fCopied = false;
};

} // namespace quorvo
