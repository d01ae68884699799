#include "ui/itemlist/knowngroups.h"

#include "core/commatext.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "repository/itemrecord.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace quorvo {

void KnownGroups::add(const QString &name)
{
    if (name.isEmpty())
        return;
    m_names.removeIf(
        [&name](const QString &known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
    m_names.prepend(name);
}

void KnownGroups::readFrom(const SettingsStore &settings)
{
    m_names = commaTextToList(readSetting(settings, keys::Groups));
}

void KnownGroups::writeTo(SettingsStore &settings) const
{
    writeSetting(settings, keys::Groups, listToCommaText(m_names));
}

QWidget *KnownGroups::createEditor(QWidget *parent) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("GroupEditor"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(m_names);
    combo->lineEdit()->setMaxLength(GroupWidth);
    // A name typed in other letter case than a known one is taken as typed; a completer
    // that ignores case would turn it into the known spelling.
    if (combo->completer())
        combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
}

void KnownGroups::setEditorData(QWidget *editor, const QModelIndex &index)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setEditText(index.data(Qt::EditRole).toString());
}

void KnownGroups::commitEditor(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const QString name = combo->currentText();
    if (name == index.data(Qt::EditRole).toString())
        return;
    model->setData(index, name, Qt::EditRole);
    add(name);
    Q_EMIT entered();
}

} // namespace quorvo
