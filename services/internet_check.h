#pragma once
// Whether the cloud can be reached: a connection to the probe target of the
// settings (network/probe_host, by default the cloud host; port 443) with the
// TLS handshake, made by the same HTTP client as the calls, so through the
// same proxy and against the same CA, within the time-out (2000 ms). A
// network that reaches the cloud only through a proxy is online. Safe to
// call from the main thread and from pool tasks at the same time.

namespace services {

bool IsInternetAvailable();

} // namespace services
