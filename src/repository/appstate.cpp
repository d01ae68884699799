#include "repository/appstate.h"

namespace quorvo {

AppState::AppState()
{
    cdsClipboardData.setAfterPost([this] { Saver.SaveChanges(); });
    cdsClipboardData.setAfterDelete([this] { Saver.SaveChanges(); });
}

} // namespace quorvo
