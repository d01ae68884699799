#include "core/librarytexts.h"

#include "core/translation.h"

namespace quorvo {

const QStringList &libraryTextsEnglish()
{
    static const QStringList texts{
        QStringLiteral("Drag a column header here to group by that column"),
        QStringLiteral("Use"),
        QStringLiteral("to represent any single character"),
        QStringLiteral("to represent any series of characters"),
        QStringLiteral("Show rows where:"),
        QStringLiteral("Custom Filter"),
        QStringLiteral("AND"),
        QStringLiteral("OR"),
        QStringLiteral("equals"),
        QStringLiteral("does not equal"),
        QStringLiteral("is less than"),
        QStringLiteral("is less than or equal to"),
        QStringLiteral("is greater than"),
        QStringLiteral("is greater than or equal to"),
        QStringLiteral("like"),
        QStringLiteral("not like"),
        QStringLiteral("between"),
        QStringLiteral("not between"),
        QStringLiteral("in"),
        QStringLiteral("not in"),
        QStringLiteral("is blank"),
        QStringLiteral("is not blank"),
        QStringLiteral("begins with"),
        QStringLiteral("does not begin with"),
        QStringLiteral("ends with"),
        QStringLiteral("does not end with"),
        QStringLiteral("contains"),
        QStringLiteral("does not contain"),
        QStringLiteral("(All)"),
        QStringLiteral("(Custom...)"),
        QStringLiteral("(Blanks)"),
        QStringLiteral("(NonBlanks)"),
        QStringLiteral("Yesterday"),
        QStringLiteral("Today"),
        QStringLiteral("Tomorrow"),
        QStringLiteral("Last 30 days"),
        QStringLiteral("Last 14 days"),
        QStringLiteral("Last 7 days"),
        QStringLiteral("Next 7 days"),
        QStringLiteral("Next 14 days"),
        QStringLiteral("Next 30 days"),
        QStringLiteral("Last two weeks"),
        QStringLiteral("Last week"),
        QStringLiteral("This week"),
        QStringLiteral("Next week"),
        QStringLiteral("Next two weeks"),
        QStringLiteral("Last month"),
        QStringLiteral("This month"),
        QStringLiteral("Next month"),
        QStringLiteral("Last year"),
        QStringLiteral("This year"),
        QStringLiteral("Next year"),
        QStringLiteral("Past"),
        QStringLiteral("Future"),
        QStringLiteral("Clear"),
        QStringLiteral("Now"),
        QStringLiteral("OK"),
        QStringLiteral("Today"),
        QStringLiteral("Invalid Date"),
    };
    Q_ASSERT(texts.size() == qsizetype(LibraryText::Count));
    return texts;
}

LibraryTexts::LibraryTexts() : m_texts(libraryTextsEnglish()) {}

void LibraryTexts::translate(const CoreContext &ctx)
{
    for (QString &t : m_texts)
        t = Translate(ctx, t);
}

} // namespace quorvo
