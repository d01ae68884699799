#pragma once

#include <QObject>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;
class QWidget;

namespace quorvo {

class SettingsStore;

// The known group names that the `Group` editors offer: a most-recently-used list in which
// a name entered again (in any letter case) moves to the front instead of being added
// twice. Names stay when no item uses them any more. Both views share this one list; it
// is kept in the setting "Groups" as comma text.
class KnownGroups final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList &names() const { return m_names; }
    void add(const QString &name);

    void readFrom(const SettingsStore &settings);
    void writeTo(SettingsStore &settings) const;

    // The in-place editor of a `Group` cell or card row: an editable drop-down of the known
    // names that takes at most the field's width.
    QWidget *createEditor(QWidget *parent) const;
    static void setEditorData(QWidget *editor, const QModelIndex &index);
    // Posts the typed name to the item and puts it at the front of the list; entered()
    // follows, for the list to be saved once the editor has finished.
    void commitEditor(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index);

Q_SIGNALS:
    void entered();

private:
    QStringList m_names;
};

} // namespace quorvo
