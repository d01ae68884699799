#include "ui/mainwindow/translateform.h"

#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace quorvo {

namespace {

CountFormat translateCount(const CoreContext &ctx, const CountFormat &format)
{
    CountFormat shown{Translate(ctx, format.many), Translate(ctx, format.one)};
    // Language files of other builds carry only the plural; "1 item" in English inside a
    // translated window would read worse than the plural form.
    if (shown.one == format.one && shown.many != format.many)
        shown.one = shown.many;
    return shown;
}

// One open translation file for the run over one window.
class WindowTranslator
{
public:
    explicit WindowTranslator(const QString &path) : m_file(TranslationFile::open(path)) {}

    // An empty text is kept and not looked up.
    QString operator()(const QString &text) const
    {
        return text.isEmpty() ? text : m_file.lookup(text, text);
    }

    template <typename Get, typename Set> void apply(Get get, Set set) const
    {
        const QString text = get();
        if (!text.isEmpty())
            set((*this)(text));
    }

private:
    TranslationFile m_file;
};

// A line edit that is part of a combo or spin box belongs to it; its text is the box's.
bool isInnerEditor(const QObject *object)
{
    const QObject *parent = object->parent();
    return qobject_cast<const QComboBox *>(parent) ||
           qobject_cast<const QAbstractSpinBox *>(parent);
}

void translateTreeItem(QTreeWidgetItem *item, const WindowTranslator &tr)
{
    for (int c = 0; c < item->columnCount(); ++c)
        tr.apply([&] { return item->text(c); }, [&](const QString &t) { item->setText(c, t); });
    for (int i = 0; i < item->childCount(); ++i)
        translateTreeItem(item->child(i), tr);
}

// The column captions of a tree or table view; a list has none.
void translateHeaders(QAbstractItemView *view, const WindowTranslator &tr)
{
    QAbstractItemModel *model = view->model();
    if (!model || !(qobject_cast<QTreeView *>(view) || qobject_cast<QTableView *>(view)))
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        tr.apply([&] { return model->headerData(c, Qt::Horizontal).toString(); },
                 [&](const QString &t) { model->setHeaderData(c, Qt::Horizontal, t); });
    }
}

void translateAction(QAction *action, const WindowTranslator &tr)
{
    // A menu's title is the text of its menu action, so menus are covered here. The text goes
    // first; a hint that merely repeats the text (what a bare action with the same text would
    // show) then follows it instead of being looked up on its own.
    const bool ownHint = action->toolTip() != QAction(action->text()).toolTip();
    tr.apply([&] { return action->text(); }, [&](const QString &t) { action->setText(t); });
    if (ownHint)
        tr.apply([&] { return action->toolTip(); },
                 [&](const QString &t) { action->setToolTip(t); });
}

void translateWidget(QWidget *w, const WindowTranslator &tr)
{
    // A header shows the captions of its view, which the view's own rule translates.
    if (qobject_cast<QHeaderView *>(w))
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // A tool button that shows an action takes its texts from the action.
        const auto *tool = qobject_cast<QToolButton *>(w);
        if (tool && tool->defaultAction())
            return;
        tr.apply([&] { return button->text(); }, [&](const QString &t) { button->setText(t); });
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        tr.apply([&] { return label->text(); }, [&](const QString &t) { label->setText(t); });
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        tr.apply([&] { return group->title(); }, [&](const QString &t) { group->setTitle(t); });
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            tr.apply([&] { return tabs->tabText(i); },
                     [&](const QString &t) { tabs->setTabText(i, t); });
            tr.apply([&] { return tabs->tabToolTip(i); },
                     [&](const QString &t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (isInnerEditor(edit))
            return;
        tr.apply([&] { return edit->text(); }, [&](const QString &t) { edit->setText(t); });
        tr.apply([&] { return edit->placeholderText(); },
                 [&](const QString &t) { edit->setPlaceholderText(t); });
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const QString edited = combo->isEditable() ? combo->currentText() : QString();
        for (int i = 0; i < combo->count(); ++i)
            tr.apply([&] { return combo->itemText(i); },
                     [&](const QString &t) { combo->setItemText(i, t); });
        if (combo->isEditable())
            tr.apply([&] { return edited; }, [&](const QString &t) { combo->setEditText(t); });
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            tr.apply([&] { return item->text(); }, [&](const QString &t) { item->setText(t); });
        }
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        translateHeaders(tree, tr);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            translateTreeItem(tree->topLevelItem(i), tr);
    } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        translateHeaders(view, tr);
    }
}

void translateHint(QWidget *w, const WindowTranslator &tr)
{
    const auto *tool = qobject_cast<QToolButton *>(w);
    if (tool && tool->defaultAction())
        return;
    tr.apply([&] { return w->toolTip(); }, [&](const QString &t) { w->setToolTip(t); });
}

} // namespace

void TranslateForm(QWidget *window, const CoreContext &ctx)
{
    if (!window || !ctx.Settings)
        return;
    if (readSetting(*ctx.Settings, keys::Language) == QLatin1String("English"))
        return;
    const WindowTranslator tr(translationFilePath(ctx));
    tr.apply([&] { return window->windowTitle(); },
             [&](const QString &t) { window->setWindowTitle(t); });
    const QList<QObject *> owned = window->findChildren<QObject *>();
    for (QObject *object : owned) {
        if (auto *action = qobject_cast<QAction *>(object)) {
            translateAction(action, tr);
        } else if (auto *widget = qobject_cast<QWidget *>(object)) {
            translateWidget(widget, tr);
            translateHint(widget, tr);
        }
    }
}

void TranslateLibraryTexts(TfrmMain &frm, const CoreContext &ctx)
{
    frm.libraryTexts().translate(ctx);
    frm.setSummaryFormats(translateCount(ctx, frm.footerSummaryFormat()),
                          translateCount(ctx, frm.groupSummaryFormat()));
    for (int i = 0; i < 2; ++i) {
        QAction *button = frm.dxNavBar1()->filterButton(i);
        button->setToolTip(Translate(ctx, button->toolTip()));
    }
}

} // namespace quorvo
