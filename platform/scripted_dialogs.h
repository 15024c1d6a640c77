#pragma once
// The dialog service of tests: answers come from a script queued beforehand,
// and every dialog shown is recorded. A question without a scripted answer
// raises EPlatformError, so a test fails instead of waiting for a click.

#include "platform/dialogs.h"

#include <QMutex>
#include <QThread>

#include <deque>
#include <vector>

namespace platform {

class ScriptedDialogs final : public DialogService {
public:
    enum class Kind { Message, Error, Question, TaskDialog, Input };
    struct Shown {
        Kind kind;
        QString title;  // task dialog title, input caption
        QString text;   // message, question, task text, input prompt
        QStringList buttons;
        bool onMainThread;
    };

    void answerYes() { push(Answer{Kind::Question, 1, {}}); }
    void answerNo() { push(Answer{Kind::Question, 0, {}}); }
    void answerTask(int result) { push(Answer{Kind::TaskDialog, result, {}}); }
    void answerInput(const QString &value) { push(Answer{Kind::Input, 1, value}); }
    void cancelInput() { push(Answer{Kind::Input, 0, QString()}); }

    std::vector<Shown> shown() const;
    // The texts of messages and errors, in the order shown.
    QStringList messages() const;
    int unusedAnswers() const;

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &question) override;
    int taskDialog(const QString &title, const QString &text, const QStringList &buttons) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    // Recorded as an input with its buttons; answerInput is the first
    // button, cancelInput the second.
    int inputTaskDialog(const QString &title, const QString &prompt, QString &value,
                        const QStringList &buttons) override;

private:
    struct Answer {
        Kind kind;
        int result;
        QString input;  // taken when result is 1
    };
    void push(Answer answer);
    Answer take(Kind kind, const QString &text);
    void record(Shown shown);

    mutable QMutex mutex_;
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

} // namespace platform
