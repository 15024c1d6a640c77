#include "services/cloud/project_host.h"

namespace services {

IProjectHost::~IProjectHost() = default;

} // namespace services
