#include "ui/mainwindow/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace quorvo {

namespace {

QPalette quorvoPalette()
{
    const QColor window(0xF3, 0xF5, 0xF8);
    const QColor text(0x1F, 0x29, 0x33);
    const QColor accent(0x2F, 0x6F, 0xB3);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF0, 0xF4, 0xF9));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFD, 0xF2));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x96, 0xA3));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xEC, 0xF0, 0xF5));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xE2, 0xE7, 0xEE));
    p.setColor(QPalette::Mid, QColor(0xC3, 0xCC, 0xD6));
    p.setColor(QPalette::Dark, QColor(0x9A, 0xA6, 0xB2));
    p.setColor(QPalette::Shadow, QColor(0x5C, 0x67, 0x73));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, QColor(0x6A, 0x4C, 0x9C));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9A, 0xA4, 0xAE));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9A, 0xA4, 0xAE));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0xA4, 0xAE));
    return p;
}

const char *const StyleSheet = R"(
#pnlTitle {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e6edf5);
    border-bottom: 1px solid #ccd6e1;
}
#lblProductName { font-size: 15pt; font-weight: 600; color: #24507d; }
#cxLabel1 { color: #2f4f6f; }
#lblLastCopied { color: #4a5a6a; font-weight: 600; }
#pnlNavigation QToolButton[navGroup="true"] {
    text-align: left;
    padding: 5px 6px;
    color: #ffffff;
    border: 1px solid #2a5f97;
    border-radius: 4px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a87c5, stop:1 #2f6fb3);
}
#pnlNavigation QFrame[navGroupBody="true"] {
    background: #ffffff;
    border: 1px solid #d3dce6;
    border-radius: 4px;
}
#pnlNavigation QToolButton[navItem="true"] {
    text-align: left;
    padding: 3px 4px;
    border: 1px solid transparent;
    border-radius: 3px;
}
#pnlNavigation QToolButton[navItem="true"]:hover {
    background: #e3eefa;
    border-color: #b8d0ea;
}
#pnlNavigation QToolButton[navItem="true"]:pressed { background: #cfe1f5; }
#pnlNavigation QToolButton[navItem="true"]:disabled { color: #9aa4ae; }
QSplitter::handle { background: #e2e8ef; }
QSplitter::handle:hover { background: #c7d7e8; }
)";

} // namespace

namespace itemcolors {
// The skin's "ContentOddColor" and "ContentEvenColor" and their neighbours: light blues that
// go with the palette's accent.
QColor cardGround() { return {0xF4, 0xF7, 0xFB}; }
QColor cardBorder() { return {0xC5, 0xD3, 0xE2}; }
QColor cardCaptionText() { return {0x55, 0x66, 0x78}; }
QColor cardCaptionOdd() { return {0xD3, 0xE2, 0xF4}; }
QColor cardCaptionEven() { return {0xE4, 0xEE, 0xFA}; }
QColor selectedValueGround() { return {0xEE, 0xF4, 0xFC}; }
QColor groupRow() { return {0xE6, 0xED, 0xF5}; }
} // namespace itemcolors

void ApplyLook(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(quorvoPalette());
    app.setStyleSheet(QString::fromLatin1(StyleSheet));
}

} // namespace quorvo
