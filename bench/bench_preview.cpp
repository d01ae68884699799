// The text preview showing one line of 500,000 characters without a blank, the case Qt lays
// out in time that grows with the square of the paragraph's length: the time until the text
// is shown, and the longest single step of the event loop while the rest is laid out
// (goal: one frame, about 16 ms, per step). Run it on a display or with
// QT_QPA_PLATFORM=offscreen.
#include "output/previewstate.h"
#include "ui/preview/textpreview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

using namespace quorvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    constexpr int Length = 500000;
    TextPreview preview;
    preview.resize(600, 400);
    preview.show();
    QApplication::processEvents();

    EditorContent content;
    content.text = QString(Length, u'x');
    QElapsedTimer timer;
    timer.start();
    preview.setContent(content);
    const double shownMs = double(timer.nsecsElapsed()) / 1e6;

    // The layout goes on a piece at a time while the event loop runs; it is done once the
    // document's height stops growing.
    double longestStepMs = 0;
    qreal height = -1;
    for (int quiet = 0; quiet < 20;) {
        QElapsedTimer step;
        step.start();
        QApplication::processEvents();
        longestStepMs = std::max(longestStepMs, double(step.nsecsElapsed()) / 1e6);
        const qreal now = preview.document()->documentLayout()->documentSize().height();
        quiet = now == height ? quiet + 1 : 0;
        height = now;
    }
    std::printf("one line of %d characters: shown after %.1f ms, longest event-loop step "
                "%.1f ms, %d paragraphs laid out in %.0f ms\n",
                Length, shownMs, longestStepMs, preview.document()->blockCount(),
                double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
