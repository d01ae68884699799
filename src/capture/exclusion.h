#pragma once

#include <QString>

namespace quorvo {

class SettingsStore;

// Whether content from the program applicationName is not to be kept: each entry of the
// comma list AppsNotToStore that is not blank is a Perl-compatible pattern, matched without
// regard to letter case anywhere in the name. A pattern that does not compile matches
// nothing, and a match that takes too long counts as no match.
bool IsExcludedApplication(const SettingsStore &settings, const QString &applicationName);

// One entry's test, as above.
bool MatchesExclusionPattern(const QString &pattern, const QString &applicationName);

} // namespace quorvo
