#include "ui/knowngroups.h"

#include "core/commatext.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "repository/itemrecord.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>

namespace quorvo {

void KnownGroups::add(const QString &name)
{
    if (name.isEmpty())
        return;
    const qsizetype at = m_names.indexOf(name, 0, Qt::CaseInsensitive);
    if (at >= 0)
        m_names.removeAt(at);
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
    return combo;
}

void KnownGroups::setEditorData(QWidget *editor, const QModelIndex &index)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setEditText(index.data(Qt::EditRole).toString());
}

void KnownGroups::commitEditor(QWidget *editor, QAbstractItemModel *model,
                               const QModelIndex &index)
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
