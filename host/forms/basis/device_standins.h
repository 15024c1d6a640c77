#pragma once
// What a script form reaches of a phone that the desktop does not have, each
// behind an interface that the application leaves at its desktop default and
// tests replace: the share sheet (the desktop copies the picture to the
// clipboard), the camera (the desktop lets the user pick a picture file) and
// the virtual keyboard (the desktop has none, so nothing ever reports it).
// The orientation and motion sensors come from the toolkit's sensor provider.

#include "platform/installed_hook.h"
#include "toolkit/geometry.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace host {

class IShareSheet {
public:
    virtual ~IShareSheet();
    virtual void ShareBitmap(const QImage &picture) = 0;
};
using ShareSheetHook = platform::InstalledHook<IShareSheet>;
// The installed share sheet, else the desktop's.
IShareSheet &ShareSheet();

class ICameraService {
public:
    virtual ~ICameraService();
    // The file of the picture taken; empty when the user gave up.
    virtual QString TakePhotoFile() = 0;
};
using CameraServiceHook = platform::InstalledHook<ICameraService>;
ICameraService &CameraService();

// Reports the virtual keyboard's coming and going with its rectangle.
class TVirtualKeyboardNotifier : public QObject {
    Q_OBJECT

signals:
    void Shown(bool keyboardVisible, const toolkit::TRectF &bounds);
    void Hidden(bool keyboardVisible, const toolkit::TRectF &bounds);
};
TVirtualKeyboardNotifier &VirtualKeyboard();

} // namespace host
