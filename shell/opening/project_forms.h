#pragma once
// The open project's thread entry and survey answering forms, as the
// project list keeps them for the tray's "Hide/Show Morvane": each opening
// of either form is noted on the list (FrmThreadsView, FrmPollex), and a
// click on a project frees the thread entry form and the record form left
// by the project before.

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

} // namespace shell
