#pragma once

#include <QSpinBox>

namespace quorvo {

// A spin box that says why it refuses a typed number outside its range instead of
// silently dropping the keystroke.
class RangeSpinBox final : public QSpinBox
{
    Q_OBJECT

public:
    RangeSpinBox(int minimum, int maximum, QWidget *parent = nullptr);

    // Text shown with a refusal, before the range; translated by the dialog.
    void setReasonText(const QString &text) { m_reasonText = text; }

Q_SIGNALS:
    void refused(const QString &reason);

protected:
    QValidator::State validate(QString &input, int &pos) const override;

private:
    QString m_reasonText = QStringLiteral("Allowed range");
};

} // namespace quorvo
