#pragma once

#include "ui/quickaccess/quicklists.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QListWidget;
class QTabWidget;
class QToolButton;

namespace quorvo {

struct AppState;

// The sidebar: a small always-on-top window hanging from the top edge of the screen,
// folded to a tab with a button that slides it down to three tabbed quick lists. It is
// dragged along the top edge by its own surface; place, opacity and list style come from
// the settings. It deletes itself when closed.
class TfrmSideBar final : public QWidget
{
    Q_OBJECT

public:
    // picture: the item icon of a content type. The window starts folded at the place the
    // settings give, on the screen of the pointer.
    TfrmSideBar(AppState &state, std::function<QPixmap(int)> picture);

    // Fills the three lists anew.
    void fill(const QuickLists &lists);
    // Folds or unfolds, sliding.
    void btnOpenCloseClick();
    bool folded() const;

    QTabWidget *pcLists() const { return m_pages; }
    QListWidget *lvFavs() const { return m_favs; }
    QListWidget *lvLastUsed() const { return m_lastUsed; }
    QListWidget *lvMostUsed() const { return m_mostUsed; }
    QToolButton *btnOpenClose() const { return m_button; }
    int fCurrX() const { return m_currX; }

Q_SIGNALS:
    // An entry was double-clicked: the item of that ID.
    void itemPicked(std::int32_t id);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QListWidget *addList(const char *objectName, const char *caption);
    void fillList(QListWidget *list, const QList<QuickEntry> &entries);
    void lvFavsDblClick(QListWidget *list);
    void slideThrough(const QList<int> &tops);

    AppState &m_state;
    std::function<QPixmap(int)> m_picture;
    QTabWidget *m_pages = nullptr;
    QListWidget *m_favs = nullptr;
    QListWidget *m_lastUsed = nullptr;
    QListWidget *m_mostUsed = nullptr;
    QToolButton *m_button = nullptr;
    int m_currX = 0;
};

} // namespace quorvo
