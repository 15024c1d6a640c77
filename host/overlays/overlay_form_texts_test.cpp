// The ready-made screens read from form texts pass the checks every fixed
// screen passes: their handlers are their methods by name, their texts read
// in and write back unchanged, and every text host/ embeds is one of them.

#include "host/app/testsupport/script_host_fixture.h"
#include "host/overlays/image_chooser.h"
#include "host/overlays/overlay_frames.h"
#include "host/overlays/syntax_form.h"
#include "host/testsupport/form_text_checks.h"
#include "toolkit/forms/form.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

struct OverlayScreen {
    const char *name;
    QString formText;
    // Frames are placed on `host`; the caller owns what this returns.
    std::function<toolkit::TComponent *(toolkit::TForm &host)> make;
};

const std::vector<OverlayScreen> &overlayScreens()
{
    using toolkit::TForm;
    static const std::vector<OverlayScreen> screens = {
        {"success overlay", QStringLiteral(":/host/overlays/overlay_frame_successful.form"),
         [](TForm &host) { return new host::TFrameMorvaneSuccessful(&host); }},
        {"failure overlay", QStringLiteral(":/host/overlays/overlay_frame_failed.form"),
         [](TForm &host) { return new host::TFrameMorvaneFailed(&host); }},
        {"image chooser", QStringLiteral(":/host/overlays/image_chooser.form"),
         [](TForm &host) { return new host::TFrameImageChooser(&host); }},
        {"syntax form", QStringLiteral(":/host/overlays/syntax_form.form"),
         [](TForm &) { return new host::TmvSyntaxForm(nullptr); }},
    };
    return screens;
}

class OverlayFormTexts : public hosttest::ScriptHostTest {};

TEST_F(OverlayFormTexts, EveryEventOfEveryScreenIsAMethodOfThatScreenByName)
{
    toolkit::TForm host(nullptr);
    for (const OverlayScreen &row : overlayScreens()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<toolkit::TComponent> screen;
        ASSERT_NO_THROW(screen.reset(row.make(host)));
        formtexttest::ExpectEveryEventIsAMethodOfTheScreen(*screen, host);
    }
}

TEST_F(OverlayFormTexts, EveryTextReadsInAndWritesBackUnchanged)
{
    toolkit::TForm host(nullptr);
    for (const OverlayScreen &row : overlayScreens()) {
        SCOPED_TRACE(row.name);
        formtexttest::ExpectTextReadsInAndWritesBackUnchanged(
            row.formText, std::unique_ptr<toolkit::TComponent>(row.make(host)), host);
    }
}

TEST_F(OverlayFormTexts, EveryEmbeddedHostTextBelongsToARow)
{
    QStringList known;
    for (const OverlayScreen &row : overlayScreens())
        known << row.formText;
    formtexttest::ExpectEveryEmbeddedTextIsKnown(QStringLiteral(":/host"), known);
}

} // namespace
