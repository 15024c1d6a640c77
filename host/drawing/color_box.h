#pragma once
// TComboColorBox: a box that shows a colour and lets the user choose another
// with a click. The choosing goes through an interface that the desktop
// answers with the window system's colour dialog and tests replace. Every
// change of the colour, by the user or by code, fires OnChange.

#include "platform/installed_hook.h"
#include "toolkit/control.h"
#include "toolkit/events.h"

#include <optional>

namespace host {

class IColorPicker {
public:
    virtual ~IColorPicker();
    // The colour chosen (ARGB), nothing when the user gave up.
    virtual std::optional<quint32> PickColor(quint32 current) = 0;
};
using ColorPickerHook = platform::InstalledHook<IColorPicker>;
IColorPicker &ColorPicker();

class TComboColorBox : public toolkit::TControl {
    Q_OBJECT
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)

public:
    Q_INVOKABLE explicit TComboColorBox(toolkit::TComponent *AOwner = nullptr);

    quint32 Color() const { return color_; }
    void SetColor(quint32 value);

    void Click() override;
    void paintContent(QPainter &painter) override;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnChange{this, "OnChange"};

private:
    quint32 color_ = 0xFF000000;
};

} // namespace host
