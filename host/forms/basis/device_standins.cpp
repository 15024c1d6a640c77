/*
 * Gives desktop versions of the share sheet and camera unless a hook has installed others: sharing
 * copies the picture to the clipboard, and the camera asks for a picture file.
 */
#include "host/forms/basis/device_standins.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

namespace host {

namespace {

class DesktopShareSheet final : public IShareSheet {
public:
    void ShareBitmap(const QImage &picture) override
    {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setImage(picture);
    }
};

class DesktopCamera final : public ICameraService {
public:
    QString TakePhotoFile() override
    {
        // Cancelling the dialog returns an empty name.
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp)"));
    }
};

} // namespace

IShareSheet::~IShareSheet() = default;
ICameraService::~ICameraService() = default;

IShareSheet &ShareSheet() { return ShareSheetHook::getOr<DesktopShareSheet>(); }
ICameraService &CameraService() { return CameraServiceHook::getOr<DesktopCamera>(); }

TVirtualKeyboardNotifier &VirtualKeyboard()
{
    // One notifier, built on first use and shared by all callers.
    static TVirtualKeyboardNotifier notifier;
    return notifier;
}

} // namespace host
