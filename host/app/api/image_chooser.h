#pragma once
// The shared image chooser that the overlay work provides: until an object
// is installed, the script API's ImageChooser shows nothing.

#include "platform/installed_hook.h"

namespace toolkit {
class TForm;
}

namespace host {

class TMvImage;

class IImageChooser {
public:
    virtual ~IImageChooser() = default;
    virtual void ShowImageChooser(toolkit::TForm *sender, TMvImage *imageViewer) = 0;
};
using ImageChooserHook = platform::InstalledHook<IImageChooser>;

} // namespace host
