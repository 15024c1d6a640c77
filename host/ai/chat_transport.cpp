/*
 * Gives the three chat interfaces out-of-line destructors and answers the transport through the
 * chat network plugin's entry.
 */
#include "host/ai/chat_transport.h"

#include "platform/lazy_library.h"

namespace host {

IChatExchange::~IChatExchange() = default;
IChatClient::~IChatClient() = default;
IChatTransport::~IChatTransport() = default;

IChatTransport &ChatTransport()
{
    return *platform::pluginEntry<ChatTransportEntry>(kChatNetworkPluginFile, kChatTransportEntry);
}

} // namespace host
