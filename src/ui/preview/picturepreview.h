#pragma once

#include <QImage>
#include <QWidget>

namespace quorvo {

// The picture `imgClipboardItem`: the whole picture, centred and made smaller to fit with
// its proportions kept; never enlarged.
class PicturePreview final : public QWidget
{
    Q_OBJECT

public:
    explicit PicturePreview(QWidget *parent = nullptr);

    // False when the file cannot be read as a picture; the view is then empty.
    bool load(const QString &path);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // Where the picture is drawn in a widget of the given size.
    static QRect placement(const QSize &picture, const QSize &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace quorvo
