/*
 * Fakes the modal run of a template screen and the factory that makes such screens, recording what
 * the opener passes in.
 */
#include "shell/opening/testsupport/test_template_screens.h"

namespace shelltest {

void TTestTemplateScreen::LoadFormOnStyle(int displayType)
{
    DisplayType = displayType;
    // Queued, so the body runs inside ShowModal's event loop; SetModalResult(1) then ends that
    // run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ShownModally = true;
            if (WhileShown)
                WhileShown(*this);
            SetModalResult(1);
        },
        Qt::QueuedConnection);
}

shell::ITemplateScreen *TTestFactory::CreateTemplateScreen(const QString &className, toolkit::TComponent *owner)
{
    Asked << className;
    if (Missing.contains(className))
        return nullptr;
    // Owned by owner.
    auto *screen = new TTestTemplateScreen(owner, className);
    Made.push_back(screen);
    if (OnMade)
        OnMade(*screen);
    return screen;
}

} // namespace shelltest
