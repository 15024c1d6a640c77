#pragma once
// The answering form's calls: the Pollex's lists in the cloud, the thread
// records it posts, and the application object's files folder and scripts.

#include "shell/pollex/pollex_model.h"

#include <optional>

namespace toolkit {
class TComponent;
}

namespace shell::pollex {

// The Pollex's top-level questions, or the rows of its matrices.
std::vector<TPollexQuestion> LoadQuestions(const QString &pollexGUID, bool subQuestions);
std::vector<TPollexChoice> LoadChoices(const QString &pollexGUID);
// The thread's answers already in the cloud; nothing without a dataset
// (offline).
std::optional<TPollexAnswers> LoadSavedAnswers(const QString &threadGUID, const QString &pollexGUID);

struct TPollexOptions {
    int limit = 0;
    int limitType = 0;
    int questionLockType = 0;
};
// The Pollex record's options; nothing when the answer fails the result
// check or holds no record.
std::optional<TPollexOptions> LoadPollexOptions(const QString &pollexGUID);

struct TPollexRecord {
    QString guid;
    QString code;
    QString name;
};
// The Pollex's GUID, code and name; nothing under the same conditions.
std::optional<TPollexRecord> LoadPollexRecord(const QString &pollexGUID);
// Completed runs (threads with Thread_Value_Integer 1) of the Pollex, of
// everybody or of the signed-in member; 0 when the member is not known.
int CompletedRunCount(const QString &pollexGUID, bool perMember);

// The thread post of an opening: [{"Thread_GUID", "Thread_Code",
// "Thread_Name", then the selected records' links}].
QString OpeningThreadJSON(const QString &guid, const QString &code, const QString &name);
// The thread post that marks a run completed.
QString CompletedThreadJSON(const QString &guid, const QString &code, const QString &name);

// The open project's files folder (empty without an application object).
QString AppFilesPath();
// A script text run by the application object's active scripter (a routine
// of that name, else a whole script).
void RunInActiveScripter(const QString &text);
// The answering form's post hook ("POLLEXSANSW.SCRIPT.BtnPost", event):
// ResumeLocalEvent is set to true first, a stored text runs in a new
// scripter with the form; answers ResumeLocalEvent afterwards.
bool RunPostHook(const QString &eventName, toolkit::TComponent *form);

} // namespace shell::pollex
