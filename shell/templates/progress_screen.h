#pragma once
// TFrmProgressScreen: the dimming frame with a centred animation that a
// template list lays over itself while a picked row is being handed over.
// A screen stays allocated after hiding, until the next showing on the same
// variable frees it or its owner goes.

#include "toolkit/controls/layout.h"

#include <QPointer>

namespace toolkit {
class TRectangle;
}
namespace host::controls {
class TMvProLabel;
}

namespace shell::templates {

class TFrmProgressScreen : public toolkit::TLayout {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmProgressScreen")

public:
    Q_INVOKABLE explicit TFrmProgressScreen(toolkit::TComponent *AOwner = nullptr);

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TLayout> LytCenter;
    QPointer<host::controls::TMvProLabel> LblProgressMessage;
    QPointer<toolkit::TRectangle> RecImg;
};

// Frees the screen held in the variable, makes a new one owned by and
// covering the form, shows it in front and keeps it in the variable.
void ShowProgressScreen(QPointer<TFrmProgressScreen> &screen, toolkit::TFmxObject &form);
// Sends the held screen to back and hides it; nothing without one.
void HideProgressScreen(const QPointer<TFrmProgressScreen> &screen);

} // namespace shell::templates
