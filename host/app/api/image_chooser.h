#pragma once
// The shared image chooser behind the script API's ImageChooser: the
// overlays' chooser frame unless a test installs another.

#include "platform/installed_hook.h"

namespace toolkit {
class TForm;
}

namespace host {

namespace controls {
class TMvImage;
}

class IImageChooser {
public:
    virtual ~IImageChooser() = default;
    virtual void ShowImageChooser(toolkit::TForm *sender, controls::TMvImage *imageViewer) = 0;
};
using ImageChooserHook = platform::InstalledHook<IImageChooser>;

} // namespace host
