#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <span>

namespace quorvo {

// The kind of an item and, at the same time, the index of its picture in the icon list.
// Values from FirstOwnPicture up are files or images with a picture of their own.
enum ContentType : std::int32_t {
    ctText = 0,
    ctFile = 1,
    ctFolder = 2,
    ctImage = 3,
    ctLink = 4,
    ctHtml = 5,
    ctRtf = 6,
};
inline constexpr std::int32_t FirstOwnPicture = 7;

// Text kinds keep their content in the row; every other kind has content in DataFolder.
constexpr bool isTextKind(std::int32_t kind)
{
    return kind == ctText || kind == ctLink || kind == ctHtml || kind == ctRtf;
}
constexpr bool isFileKind(std::int32_t kind)
{
    return kind == ctFile || kind == ctImage || kind >= FirstOwnPicture;
}

// Widths of the width-limited strings, in UTF-16 code units.
inline constexpr int CaptionWidth = 255;
inline constexpr int CopiedFromWidth = 255;
inline constexpr int GroupWidth = 50;
inline constexpr int ApplicationNameWidth = 100;

// One row of the item table. Dates are days since 30 December 1899, local time, with the
// time of day as the fraction, so that they round-trip through the repository exactly.
struct ItemRecord
{
    std::int32_t ID = 0;
    QString Caption;
    QString TheContent;
    double LastUsed = 0;
    QString CopiedFrom;
    QString Group;
    std::int32_t ContentType = ctText;
    bool Protected = false;
    bool Favorite = false;
    std::int64_t TimesUsed = 0;
    QString ApplicationName;
    double ReminderDate = 0; // 0: no date
    double ItemSize = 0;     // kilobytes
    std::int32_t WithReminder = 0;
    std::int32_t EventType = 0;

    bool operator==(const ItemRecord &) const = default;
};

// The data types a stored field can have; the numbers are the codes in the repository file.
enum class FieldType : std::uint8_t {
    Integer = 1,  // 32-bit signed
    AutoInc = 2,  // 32-bit signed, assigned by the table
    LargeInt = 3, // 64-bit signed
    Float = 4,    // 64-bit IEEE
    DateTime = 5, // 64-bit IEEE, days since 1899-12-30
    Boolean = 6,
    WideString = 7, // UTF-16, at most `size` code units
    WideMemo = 8,   // UTF-16 of any length
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Integer;
    std::uint16_t size = 0; // width of a WideString, 0 otherwise

    bool operator==(const FieldDef &) const = default;
};

// Index of each field in the designed layout, in record order.
enum FieldIndex : int {
    fiID,
    fiCaption,
    fiTheContent,
    fiLastUsed,
    fiCopiedFrom,
    fiGroup,
    fiContentType,
    fiProtected,
    fiFavorite,
    fiTimesUsed,
    fiApplicationName,
    fiReminderDate,
    fiItemSize,
    fiWithReminder,
    fiEventType,
    FieldCount
};

// The designed layout of the item table, in record order.
std::span<const FieldDef> designedFields();

// Cuts every width-limited string of the record to its width.
void cutToWidths(ItemRecord &record);
// A string cut to width code units; a high surrogate left alone at the end is dropped too.
QString cutToWidth(const QString &text, int width);

// True for a day count within the years 100 to 9999: beyond them a stored date cannot be shown
// or converted, and a loaded one counts as no date.
bool isCalendarDays(double days);
// Conversions between QDateTime (local time) and the stored day count; a day count outside the
// calendar above gives an invalid QDateTime.
double dateTimeToDays(const QDateTime &dateTime);
QDateTime daysToDateTime(double days);
// The day count of midnight at the start of date.
double dateToDays(const QDate &date);

} // namespace quorvo
