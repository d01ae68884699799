#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace quorvo {

// The navigation bar `dxNavBar1`: three collapsible groups ("Actions", "Views", "Search").
// Every item is a QAction named after its design handler (dxNavBar1CopyClipboard …), so the
// window wires a command by connecting the action and TranslateForm reaches its text.
class NavBar final : public QWidget
{
    Q_OBJECT

public:
    explicit NavBar(QWidget *parent = nullptr);

    // The item of that object name, or nullptr.
    QAction *item(const QString &objectName) const;
    QLineEdit *beFilter() const { return m_beFilter; }
    // The two buttons of the search box; index 0 searches, index 1 clears.
    QAction *filterButton(int index) const { return m_filterButtons[index]; }
    // Under the search box: how many items the search in force found; hidden without one.
    QLabel *lblSearchResult() const { return m_lblSearchResult; }
    // Opens the group of that header's object name (dxNavBar1Group1 …) if it was closed.
    void expandGroup(const QString &objectName);

private:
    QVBoxLayout *addGroup(const QString &objectName, const QString &caption);
    void addItem(QVBoxLayout *group, const QString &objectName, const QString &text,
                 const QString &iconName);
    void addSeparator(QVBoxLayout *group);

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_beFilter = nullptr;
    QLabel *m_lblSearchResult = nullptr;
    QAction *m_filterButtons[2] = {nullptr, nullptr};
};

} // namespace quorvo
