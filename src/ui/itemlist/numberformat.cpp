#include "ui/itemlist/numberformat.h"

namespace quorvo {

namespace {

bool isNumberChar(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

} // namespace

QString FormatFloat(const QString &format, double value, const QLocale &locale)
{
    qsizetype start = 0;
    while (start < format.size() && !isNumberChar(format[start]))
        ++start;
    qsizetype end = start;
    while (end < format.size() && isNumberChar(format[end]))
        ++end;
    const QStringView number = QStringView(format).mid(start, end - start);
    const qsizetype point = number.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(number.size() - point - 1);

    QLocale shown = locale;
    shown.setNumberOptions(number.contains(u',') ? QLocale::DefaultNumberOptions
                                                 : QLocale::OmitGroupSeparator);
    return format.left(start) + shown.toString(value, 'f', decimals) + format.mid(end);
}

} // namespace quorvo
