#pragma once
// The script console as the cloud client sees it. The script host implements
// it (TmvConsole) and installs it when it creates the console; before that
// none is installed. Called on the main thread only.

#include "platform/installed_hook.h"

#include <QString>

namespace services {

class IScriptConsole {
public:
    virtual ~IScriptConsole();
    // The title above the report and the language style ("B" base language,
    // "C" Kestrel).
    virtual void SetHeader(const QString &header, const QString &languageStyle) = 0;
    // Adds a line to the backing text; the visible output becomes that text.
    virtual void AddException(const QString &line) = 0;
    // Shows the console window and appends the text as one more output line.
    virtual void AppendText(const QString &text) = 0;
    // Shows the console window read-only.
    virtual void ShowReadOnly() = 0;
};

using ScriptConsoleHook = platform::InstalledHook<IScriptConsole>;

} // namespace services
