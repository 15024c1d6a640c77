#pragma once
// Settings of the SOAP clients (see platform/settings.h).

#include "platform/settings.h"

namespace host::soap {

// Whole-call limit of a SOAP call (and of reading a WSDL). The calls block
// the main thread, so a dead or slow service must not hold it longer.
inline constexpr platform::SettingKey kSoapTimeoutMs{"soap/timeout_ms", "30000"};

// Scheme and host of the product's remote service when a caller gives no
// address: a web server on the local machine.
inline constexpr platform::SettingKey kRemoteServiceServer{"soap/remote_service_server", "http://localhost"};

// Scheme and host of the meal-ordering service when a caller gives no
// address. The service's owner hands it out; without it the default address
// is a bare path and calls fail with a clear error.
inline constexpr platform::SettingKey kEPlateServer{"soap/eplate_server", ""};

} // namespace host::soap
