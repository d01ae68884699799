#include "ui/settings/rangespinbox.h"

#include <QToolTip>

namespace quorvo {

RangeSpinBox::RangeSpinBox(int minimum, int maximum, QWidget *parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setAccelerated(true);
}

QValidator::State RangeSpinBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    bool number = false;
    const qlonglong typed = input.trimmed().toLongLong(&number);
    if (state == QValidator::Invalid && number && (typed < minimum() || typed > maximum())) {
        const QString reason =
            m_reasonText + QStringLiteral(": %1 - %2").arg(minimum()).arg(maximum());
        // validate() is const, the notice is not part of the box's state.
        auto *self = const_cast<RangeSpinBox *>(this);
        Q_EMIT self->refused(reason);
        if (isVisible())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), reason, self);
    }
    return state;
}

} // namespace quorvo
