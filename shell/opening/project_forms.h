#pragma once
// The open project's thread entry and survey answering forms, as the
// project list keeps them for the tray's "Hide/Show Morvane": each opening
// of either form is noted on the list (FrmThreadsView, FrmPollex), and a
// click on a project frees the thread entry form and the record form left
// by the project before. When a project ends for good, its windows close
// and its scripts stop.

namespace host {
class TMrvApp;
}

namespace shell {

class TFrmProjectList;

// Wraps the template screens' openings of the two forms; called once the
// template screens are installed.
void NoteProjectFormOpenings();
// The same for a script's opening of the survey form through the project's
// application object; called once its hook is in place.
void NoteScriptPollexOpenings();

// Step of a project click: the previous project's thread entry form goes,
// and its record form with it.
void FreeProjectEntryForms(TFrmProjectList &list);

// The end of a project that the user leaves or logs out of: every window a
// project opened in this session goes (template screens, whose modal runs
// end, entry and survey forms, script forms, the report page); the host's
// own forms are hidden, since they go with the host. The main form, the
// project list and the sign-in and registration forms stay.
void CloseProjectWindows(const TFrmProjectList &list);
// Stops the scripts of the project that still run (a main script waiting
// for its modal screen, a user action's script): nothing of them goes on
// once the project has ended.
void HaltProjectScripts(host::TMrvApp &app);

} // namespace shell
