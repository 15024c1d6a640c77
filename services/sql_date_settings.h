#pragma once
// The conventions of dates as the cloud and the dataset JSON carry them
// ("yyyy-mm-dd hh:nn:ss"), independent of the user's settings.

#include "rtl/format_settings.h"

namespace services {

const rtl::FormatSettings &SQLDateSettings();

} // namespace services
