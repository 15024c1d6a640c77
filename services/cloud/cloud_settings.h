#pragma once
// Settings of the cloud client (see platform/settings.h). The cloud host
// itself is kCloudHost in services/service_settings.h; hosts of the web
// services are empty by default, which switches the service off. The CA
// file, the connection and stall limits and the reply size limit are the
// HTTP client's (platform/http_client.h).

#include "platform/http_client.h"
#include "platform/settings.h"

namespace services {

// The CA file under its former name, for code outside services/.
using platform::kCAFile;

// HTTPS port of the cloud host (authentication and query services).
inline constexpr platform::SettingKey kCloudPort{"cloud/port", "443"};
// Whole-call limit of a cloud call made by a pool task / on the main thread;
// the service itself sets none, but a call must not hang for ever, and the
// window must not freeze for long.
inline constexpr platform::SettingKey kCloudTimeoutMs{"cloud/timeout_ms", "120000"};
inline constexpr platform::SettingKey kMainCloudTimeoutMs{"cloud/main_timeout_ms", "60000"};
// Whole-call limit of the upload of a script error: it runs while the user
// waits for the error to be shown.
inline constexpr platform::SettingKey kErrorUploadTimeoutMs{"cloud/error_upload_timeout_ms", "5000"};

// Web helpers: base URLs (scheme, host, optional port) of the services.
inline constexpr platform::SettingKey kIPInfoURL{"web/ipinfo_url", ""};
inline constexpr platform::SettingKey kIPInfoTimeoutMs{"web/ipinfo_timeout_ms", "3000"};
inline constexpr platform::SettingKey kBooksURL{"web/books_url", ""};
inline constexpr platform::SettingKey kWebTimeoutMs{"web/timeout_ms", "10000"};
// Host name of the file-share service whose download links name cached
// files by their id.
inline constexpr platform::SettingKey kFileShareHost{"web/fileshare_host", ""};

// Push gateway base URL and the server key of each edition that has one.
inline constexpr platform::SettingKey kPushURL{"push/url", ""};
inline constexpr platform::SettingKey kPushKeyEdition0{"push/server_key_edition0", ""};
inline constexpr platform::SettingKey kPushKeyEdition1{"push/server_key_edition1", ""};

// The saved login: the file holding this installation's key (empty: "voz.key"
// in the application folder) and the cipher's IV.
inline constexpr platform::SettingKey kSavedLoginKeyFile{"login/key_file", ""};
inline constexpr platform::SettingKey kSavedLoginIV{"login/iv", "mnbvcxzlkjhqwepo"};

} // namespace services
