#pragma once

#include <QFrame>

namespace quorvo {

// The preview half of the work area. The preview controls of the items are laid into it by
// the preview; until an item is focused it stays an empty, framed panel.
class PreviewArea final : public QFrame
{
    Q_OBJECT

public:
    explicit PreviewArea(QWidget *parent = nullptr);

    // Point size of the text preview (setting ClippedTextSize).
    void setTextFontSize(int pointSize) { m_textFontSize = pointSize; }
    int textFontSize() const { return m_textFontSize; }

private:
    int m_textFontSize = 10;
};

} // namespace quorvo
