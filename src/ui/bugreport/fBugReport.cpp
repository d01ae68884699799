#include "ui/bugreport/fBugReport.h"

#include "buildconfig.h"
#include "core/translation.h"
#include "ui/mainwindow/translateform.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quorvo {

TfrmBugReport::TfrmBugReport(const CoreContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmBugReport"));
    setWindowTitle(QStringLiteral("Bug Report"));
    resize(631, 472);
    m_mReport = new QPlainTextEdit(this);
    m_mReport->setObjectName(QStringLiteral("mReport"));
    m_mReport->setReadOnly(true);
    m_mReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mReport->viewport()->installEventFilter(this);
    m_dxStatusBar1 = new QStatusBar(this);
    m_dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    m_dxStatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(m_dxStatusBar1);
    m_status->setFixedWidth(550);
    m_dxStatusBar1->addWidget(m_status);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_mReport, 1);
    layout->addWidget(m_dxStatusBar1);
    FormCreate();
}

void TfrmBugReport::FormCreate()
{
    TranslateForm(this, m_ctx);
    fCopied = false;
    m_status->setText(
        Translate(m_ctx, QStringLiteral("Click above to copy the bug report to the clipboard and "
                                        "send it to")) +
        QStringLiteral(" " QUORVO_SUPPORT_ADDRESS));
}

bool TfrmBugReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mReport->viewport() && event->type() == QEvent::MouseButtonRelease)
        mReportClick();
    return QDialog::eventFilter(watched, event);
}

void TfrmBugReport::mReportClick()
{
    if (fCopied)
        return;
    QGuiApplication::clipboard()->setText(m_mReport->toPlainText());
    m_mReport->moveCursor(QTextCursor::Start);
    m_status->setText(
        Translate(m_ctx, QStringLiteral("Bug report is now in your clipboard, please send it to")) +
        QStringLiteral(" " QUORVO_SUPPORT_ADDRESS));
    fCopied = true;
}

} // namespace quorvo
