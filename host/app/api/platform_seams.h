#pragma once
// Two facilities of the script API that the export and overlay work fills
// in: clipboard values of any kind, and the shared image chooser. Until an
// object is installed, the clipboard carries text through Qt's clipboard and
// the image chooser shows nothing.

#include "platform/installed_hook.h"

#include <QVariant>

namespace toolkit {
class TForm;
}

namespace host {

class TMvImage;

class IClipboardValues {
public:
    virtual ~IClipboardValues() = default;
    virtual void SetClipboardValue(const QVariant &value) = 0;
    virtual QVariant GetClipboardValue() = 0;
};
using ClipboardValuesHook = platform::InstalledHook<IClipboardValues>;
// The installed object, else the text-only default.
IClipboardValues &ClipboardValues();

class IImageChooser {
public:
    virtual ~IImageChooser() = default;
    virtual void ShowImageChooser(toolkit::TForm *sender, TMvImage *imageViewer) = 0;
};
using ImageChooserHook = platform::InstalledHook<IImageChooser>;

} // namespace host
