#pragma once
// TUxMQTTClient: the client a TmvMQTT publishes to scripts as mvMQTTClient.
// The owner form hooks its two events; the component raises them, with the
// client as sender, once it has taken a status change or a message in.

#include "toolkit/component.h"
#include "toolkit/events.h"

namespace host {

class TUxMQTTClient : public toolkit::TComponent {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TUxMQTTClient(toolkit::TComponent *AOwner = nullptr) : toolkit::TComponent(AOwner) {}

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnStatusChanged{this, "OnStatusChanged"};
    toolkit::TEventSlot<toolkit::TNotifyEvent> OnPublishReceived{this, "OnPublishReceived"};
};

} // namespace host
