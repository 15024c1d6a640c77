/*
 * Implements the test dialog service: each dialog shown is first appended to a record, and each
 * dialog that needs an answer then takes the next queued answer. Answers are consumed strictly in
 * the order pushed. One mutex guards both the queue and the record, so dialogs may be raised from
 * any thread.
 */
#include "platform/scripted_dialogs.h"

#include "platform/errors.h"
#include "platform/tasks.h"

namespace platform {

namespace {
// Names a kind for the error raised by take; the fallback covers a value outside the enum.
const char *kindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Message: return "message";
    case ScriptedDialogs::Kind::Error: return "error";
    case ScriptedDialogs::Kind::Question: return "question";
    case ScriptedDialogs::Kind::TaskDialog: return "task dialog";
    case ScriptedDialogs::Kind::Input: return "input";
    }
    return "dialog";
}
} // namespace

// Returns a copy taken under the lock, so the caller can inspect it while other threads keep
// recording.
std::vector<ScriptedDialogs::Shown> ScriptedDialogs::shown() const
{
    QMutexLocker lock(&mutex_);
    return shown_;
}

QStringList ScriptedDialogs::messages() const
{
    QMutexLocker lock(&mutex_);
    QStringList texts;
    for (const Shown &item : shown_)
        if (item.kind == Kind::Message || item.kind == Kind::Error)
            texts.append(item.text);
    return texts;
}

// Counts answers pushed but never taken; zero at the end of a test means the script was used up.
int ScriptedDialogs::unusedAnswers() const
{
    QMutexLocker lock(&mutex_);
    return static_cast<int>(answers_.size());
}

void ScriptedDialogs::push(Answer answer)
{
    QMutexLocker lock(&mutex_);
    answers_.push_back(std::move(answer));
}

void ScriptedDialogs::record(Shown shown)
{
    QMutexLocker lock(&mutex_);
    shown_.push_back(std::move(shown));
}

// Only the front answer is looked at. When it is missing or of another kind, nothing is removed
// and EPlatformError names the dialog, so a mismatched script fails instead of answering a
// different dialog.
ScriptedDialogs::Answer ScriptedDialogs::take(Kind kind, const QString &text)
{
    QMutexLocker lock(&mutex_);
    if (answers_.empty() || answers_.front().kind != kind)
        throw EPlatformError(QStringLiteral("No scripted answer for the %1 \"%2\"")
                                 .arg(QString::fromLatin1(kindName(kind)), text));
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

void ScriptedDialogs::showMessage(const QString &text)
{
    // isMainThread() is evaluated here, on the caller's thread, so the record tells which thread
    // raised each dialog.
    record({Kind::Message, {}, text, {}, isMainThread()});
}

void ScriptedDialogs::showError(const QString &text)
{
    record({Kind::Error, {}, text, {}, isMainThread()});
}

bool ScriptedDialogs::askYesNo(const QString &question)
{
    // Recorded before the answer is taken, so a question without an answer still appears in
    // shown().
    record({Kind::Question, {}, question, {}, isMainThread()});
    return take(Kind::Question, question).result != 0;
}

int ScriptedDialogs::taskDialog(const QString &title, const QString &text, const QStringList &buttons)
{
    record({Kind::TaskDialog, title, text, buttons, isMainThread()});
    return take(Kind::TaskDialog, text).result;
}

int ScriptedDialogs::inputTaskDialog(const QString &title, const QString &prompt, QString &value,
                                     const QStringList &buttons)
{
    record({Kind::Input, title, prompt, buttons, isMainThread()});
    Answer answer = take(Kind::Input, prompt);
    // A cancelled input (result 0) selects the second button and leaves value as it was.
    if (answer.result == 0)
        return kTaskDialogFirstButton + 1;
    value = answer.input;
    return kTaskDialogFirstButton;
}

bool ScriptedDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    record({Kind::Input, caption, prompt, {}, isMainThread()});
    Answer answer = take(Kind::Input, prompt);
    // value is only overwritten when the script answered with text.
    if (answer.result == 0)
        return false;
    value = answer.input;
    return true;
}

} // namespace platform
