// The ready-made screens read from form texts (and the base form of script
// forms, whose text the syntax form's inherits) pass the checks every fixed
// screen passes: their handlers are their methods by name, their texts read
// in and write back unchanged, and every text host/ embeds is one of them.

#include "host/app/testsupport/script_host_fixture.h"
#include "host/forms/basis/basis_form.h"
#include "host/overlays/console_window.h"
#include "host/overlays/image_chooser.h"
#include "host/overlays/overlay_frames.h"
#include "host/overlays/syntax_form.h"
#include "host/testsupport/form_text_checks.h"
#include "toolkit/forms/form.h"

#include <vector>

namespace {

const std::vector<formtexttest::FixedScreen> &overlayScreens()
{
    using toolkit::TForm;
    static const std::vector<formtexttest::FixedScreen> screens = {
        {"success overlay", QStringLiteral(":/host/overlays/overlay_frame_successful.form"),
         [](TForm &host) { return new host::TFrameMorvaneSuccessful(&host); }},
        {"failure overlay", QStringLiteral(":/host/overlays/overlay_frame_failed.form"),
         [](TForm &host) { return new host::TFrameMorvaneFailed(&host); }},
        {"image chooser", QStringLiteral(":/host/overlays/image_chooser.form"),
         [](TForm &host) { return new host::TFrameImageChooser(&host); }},
        {"syntax form", QStringLiteral(":/host/overlays/syntax_form.form"),
         [](TForm &) { return new host::TmvSyntaxForm(nullptr); }},
        {"console window", QStringLiteral(":/host/overlays/console_window.form"),
         [](TForm &) { return new host::TFrmmvConsole(nullptr); }},
        {"script forms' base form", QStringLiteral(":/host/forms/basis/basis_form.form"),
         [](TForm &) { return new host::TFrmMorvaneBasisForm(nullptr); }},
    };
    return screens;
}

class OverlayFormTexts : public hosttest::ScriptHostTest {};

TEST_F(OverlayFormTexts, EveryEventOfEveryScreenIsAMethodOfThatScreenByName)
{
    formtexttest::ExpectEveryEventOfEveryScreenIsAMethod(overlayScreens());
}

TEST_F(OverlayFormTexts, EveryTextReadsInAndWritesBackUnchanged)
{
    formtexttest::ExpectEveryTextReadsInAndWritesBackUnchanged(overlayScreens());
}

TEST_F(OverlayFormTexts, EveryEmbeddedHostTextBelongsToARow)
{
    formtexttest::ExpectEveryEmbeddedTextBelongsToAScreen(QStringLiteral(":/host"), overlayScreens());
}

} // namespace
