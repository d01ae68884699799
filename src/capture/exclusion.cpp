#include "capture/exclusion.h"

#include "core/commatext.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <memory>
#include <pcre2.h>

namespace quorvo {

namespace {

// Bounds on the work of one match, so that a pattern with nested repetition cannot hold the
// program: past them the match ends as "no match".
constexpr uint32_t MatchLimit = 200000;
constexpr uint32_t DepthLimit = 2000;

template <typename T, void (*Free)(T *)> struct PcreDeleter
{
    void operator()(T *p) const { Free(p); }
};
using Code = std::unique_ptr<pcre2_code, PcreDeleter<pcre2_code, pcre2_code_free>>;
using MatchData =
    std::unique_ptr<pcre2_match_data, PcreDeleter<pcre2_match_data, pcre2_match_data_free>>;
using MatchContext = std::unique_ptr<pcre2_match_context,
                                     PcreDeleter<pcre2_match_context, pcre2_match_context_free>>;

// The file-name part of an entry: a list entry may hold a whole path.
QString fileNamePart(const QString &entry)
{
    return entry.mid(entry.lastIndexOf(u'/') + 1);
}

} // namespace

bool MatchesExclusionPattern(const QString &pattern, const QString &applicationName)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    const Code code(pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), static_cast<PCRE2_SIZE>(pattern.size()),
        PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP, &errorCode, &errorOffset, nullptr));
    if (!code)
        return false;
    const MatchData data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const MatchContext context(pcre2_match_context_create(nullptr));
    if (!data || !context)
        return false;
    pcre2_set_match_limit(context.get(), MatchLimit);
    pcre2_set_depth_limit(context.get(), DepthLimit);
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(applicationName.utf16()),
                               static_cast<PCRE2_SIZE>(applicationName.size()), 0, 0, data.get(),
                               context.get());
    return rc >= 0;
}

bool IsExcludedApplication(const SettingsStore &settings, const QString &applicationName)
{
    const QStringList entries = commaTextToList(readSetting(settings, keys::AppsNotToStore));
    for (const QString &entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        if (MatchesExclusionPattern(fileNamePart(entry), applicationName))
            return true;
    }
    return false;
}

} // namespace quorvo
