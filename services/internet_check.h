#pragma once
// Whether the cloud can be reached: a TCP connection to the probe target of
// the settings (network/probe_host, by default the cloud host; port 443),
// opened and closed again within the time-out (2000 ms). Safe to call from
// the main thread and from pool tasks at the same time: each call has its
// own socket.

namespace services {

bool IsInternetAvailable();

} // namespace services
