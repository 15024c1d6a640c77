// The sign-in and account screens are read from their form texts: every
// event a screen's parts answer is a method of the screen, named in its
// text.

#include "shell/account/frame_account_validation.h"
#include "shell/account/frame_join_project.h"
#include "shell/account/frame_profile.h"
#include "shell/account/frame_reset_password.h"
#include "shell/account/frm_base_register.h"
#include "shell/account/frm_menu_right.h"
#include "shell/login/frm_base_login.h"

#include "shell/testsupport/shell_standin.h"
#include "toolkit/events.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace shelltest;

// Looks the handler name up among all methods the screen's meta-object reports, inherited ones
// included, comparing without regard to case; a name that no method carries gives false.
bool hasMethodNamed(const QObject &screen, const QString &name)
{
    const QMetaObject *meta = screen.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (QString::fromLatin1(meta->method(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Every assigned event slot of the screen and of what it owns, as
// "Owner.Component.OnEvent = Handler".
void collectAssignedEvents(const toolkit::TComponent &owner, QStringList &assigned, QStringList &strays)
{
    // Records each assigned event slot of one component as owner, component, event and handler,
    // and lists it as stray when its handler name is empty or the owner has no method of that
    // name; unassigned slots are skipped.
    const auto visit = [&](const toolkit::TComponent &component) {
        for (const toolkit::TEventSlotBase *slot : component.events()) {
            if (!slot->assigned())
                continue;
            const QString where = owner.Name() + u'.' + component.Name() + u'.' + slot->name();
            assigned << where + QStringLiteral(" = ") + slot->handlerName();
            if (slot->handlerName().isEmpty() || !hasMethodNamed(owner, slot->handlerName()))
                strays << where;
        }
    };
    visit(owner);
    // Only the owner's direct components are walked: a part that owns components itself and whose
    // class is in the shell namespace is checked against its own methods by recursion, and any
    // other part is checked against this owner.
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const toolkit::TComponent &part = *owner.Components(i);
        // A frame the screen owns answers to its own methods.
        if (part.ComponentCount() > 0 && QByteArray(part.metaObject()->className()).startsWith("shell::"))
            collectAssignedEvents(part, assigned, strays);
        else
            visit(part);
    }
}

class ScreenFormTexts : public ShellStandInTest {};

TEST_F(ScreenFormTexts, EveryEventOfEveryScreenIsAMethodOfThatScreenByName)
{
    toolkit::TForm host(nullptr);
    // Each row gives a label for the failure trace and a maker; some screens are made with the
    // host form as owner, the others with none.
    const struct {
        const char *screen;
        std::function<toolkit::TComponent *()> make;
    } screens[] = {
        {"sign-in", [] { return new shell::TFrmBaseLogin(nullptr); }},
        {"registration", [] { return new shell::TFrmBaseRegister(nullptr, shell::TAcceptedMails{}); }},
        {"activation", [&host] { return new shell::TFrameAccoundValidation(&host); }},
        {"password reset", [&host] { return new shell::TFrameResetPassword(&host); }},
        {"join project", [] { return new shell::TFrameJoinProject(nullptr); }},
        {"profile", [&host] { return new shell::TFrameProfile(&host); }},
        {"side menu", [&host] { return new shell::TFrmMenuRight(&host); }},
    };
    for (const auto &row : screens) {
        SCOPED_TRACE(row.screen);
        // The screen is deleted at the end of its row, so no row's screen outlives the next row's
        // checks.
        std::unique_ptr<toolkit::TComponent> screen;
        ASSERT_NO_THROW(screen.reset(row.make()));
        QStringList assigned, strays;
        collectAssignedEvents(*screen, assigned, strays);
        // An empty list of assignments would let the stray check pass with nothing checked, so at
        // least one binding must be found.
        EXPECT_FALSE(assigned.isEmpty());
        // On failure the message gives the strays, then every assignment seen, for context.
        EXPECT_TRUE(strays.isEmpty()) << strays.join(u' ').toStdString() << "\nof\n"
                                      << assigned.join(u'\n').toStdString();
    }
}

} // namespace
