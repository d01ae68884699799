#include "repository/repositorylog.h"

Q_LOGGING_CATEGORY(lcRepository, "quorvo.repository")
