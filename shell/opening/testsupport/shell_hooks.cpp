/*
 * Lists by name the shell hooks on the application object that are still unset, so tests can check
 * that preparing a project filled them all. Each table row pairs a name with a check of one
 * callback.
 */
#include "shell/opening/testsupport/shell_hooks.h"

#include "host/app/mrv_app.h"

namespace shelltest {

namespace {

struct TShellHook {
    const char *name;
    bool (*isSet)(const host::TMrvApp &);
};

// Every hook through which a script reaches a screen of the shell.
const TShellHook kShellHooks[] = {
    {"OpenFormEvent", [](const host::TMrvApp &app) { return bool(app.OpenFormEvent); }},
    {"RunOpenFormEvent", [](const host::TMrvApp &app) { return bool(app.RunOpenFormEvent); }},
    {"OpenPollexAnswersEvent", [](const host::TMrvApp &app) { return bool(app.OpenPollexAnswersEvent); }},
    {"ReloadFormDataEvent", [](const host::TMrvApp &app) { return bool(app.ReloadFormDataEvent); }},
    {"CallUserProfileEvent", [](const host::TMrvApp &app) { return bool(app.CallUserProfileEvent); }},
};

} // namespace

QStringList EmptyShellHooks(const host::TMrvApp &app)
{
    QStringList empty;
    // Names come out in table order; an app with every hook set gives an empty list.
    for (const TShellHook &hook : kShellHooks)
        if (!hook.isSet(app))
            empty << QString::fromLatin1(hook.name);
    return empty;
}

} // namespace shelltest
