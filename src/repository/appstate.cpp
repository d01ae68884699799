#include "repository/appstate.h"

#include "repository/repositoryfile.h"

namespace quorvo {

AppState::AppState()
{
    cdsClipboardData.setAfterPost([this] { SaveRepository(*this, cdsClipboardData); });
    cdsClipboardData.setAfterDelete([this] { SaveRepository(*this, cdsClipboardData); });
}

} // namespace quorvo
