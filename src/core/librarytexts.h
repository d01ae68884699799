#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

struct CoreContext;

// The fixed texts of the grid's grouping panel and filter dialogs, the date ranges offered
// when filtering a date column, and the date editor. The order is the order in which they
// are translated.
enum class LibraryText {
    GroupByBox, // "Drag a column header here to group by that column"
    FilterUse,
    FilterSingleCharacter,
    FilterSeriesOfCharacters,
    FilterShowRowsWhere,
    FilterCustomFilter,
    FilterAnd,
    FilterOr,
    OperatorEquals,
    OperatorNotEqual,
    OperatorLess,
    OperatorLessEqual,
    OperatorGreater,
    OperatorGreaterEqual,
    OperatorLike,
    OperatorNotLike,
    OperatorBetween,
    OperatorNotBetween,
    OperatorIn,
    OperatorNotIn,
    OperatorBlank,
    OperatorNotBlank,
    OperatorBeginsWith,
    OperatorNotBeginsWith,
    OperatorEndsWith,
    OperatorNotEndsWith,
    OperatorContains,
    OperatorNotContains,
    FilterAll,
    FilterCustom,
    FilterBlanks,
    FilterNonBlanks,
    RangeYesterday,
    RangeToday,
    RangeTomorrow,
    RangeLast30Days,
    RangeLast14Days,
    RangeLast7Days,
    RangeNext7Days,
    RangeNext14Days,
    RangeNext30Days,
    RangeLastTwoWeeks,
    RangeLastWeek,
    RangeThisWeek,
    RangeNextWeek,
    RangeNextTwoWeeks,
    RangeLastMonth,
    RangeThisMonth,
    RangeNextMonth,
    RangeLastYear,
    RangeThisYear,
    RangeNextYear,
    RangePast,
    RangeFuture,
    DateEditClear,
    DateEditNow,
    DateEditOk,
    DateEditToday,
    DateEditInvalidDate,
    Count
};
static_assert(int(LibraryText::Count) == 59);

// The 59 texts in English, in LibraryText order.
const QStringList &libraryTextsEnglish();

// The library's current texts. They start in English; translate() passes each current text
// through Translate, so running it again after a change of language looks the translated
// texts up as keys.
class LibraryTexts final
{
public:
    LibraryTexts();

    void translate(const CoreContext &ctx);

    const QString &text(LibraryText which) const { return m_texts.at(qsizetype(which)); }
    const QString &text(qsizetype index) const { return m_texts.at(index); }
    qsizetype size() const { return m_texts.size(); }

private:
    QStringList m_texts;
};

} // namespace quorvo
