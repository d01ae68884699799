#pragma once

#include <QLabel>

class QAbstractScrollArea;

namespace quorvo {

// What an item view says in place of items: a line in bold and a hint below it, in the
// middle of the view's viewport. Hidden while its text is empty.
class EmptyListNotice final : public QLabel
{
    Q_OBJECT

public:
    explicit EmptyListNotice(QAbstractScrollArea &view);

    void setNotice(const QString &title, const QString &hint);
    QString title() const { return m_title; }
    QString hint() const { return m_hint; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QString m_title;
    QString m_hint;
};

} // namespace quorvo
