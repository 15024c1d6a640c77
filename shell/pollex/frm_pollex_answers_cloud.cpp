// The answering form's dealings with the cloud: the options and saved
// answers read at opening, and the post of a run with what follows it.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/overlays/overlay_frames.h"
#include "host/controls/styled/pro_controls.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/exception.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "shell/cloud_posts.h"
#include "shell/pollex/pollex_cloud.h"

namespace shell {

void TFrmPollexAnswers::LoadSavedAnswers()
{
    const auto saved = pollex::LoadSavedAnswers(ThreadGUID, PollexGUID);
    SavedAnswersLoaded = saved.has_value();
    SavedAnswers = saved.value_or(pollex::TPollexAnswers{});
}

void TFrmPollexAnswers::SetupPollexOptions()
{
    const auto options = pollex::LoadPollexOptions(PollexGUID);
    if (!options)
        return;
    if (options->limit > 0) {
        pollexLimit = options->limit;
        pollexRecordCount = pollex::CompletedRunCount(PollexGUID, options->limitType == 1);
    }
    if (options->questionLockType > 0) {
        if (SavedAnswersLoaded) {
            pollexLock = !SavedAnswers.empty();
            stopGoBack = options->questionLockType == 2 && SavedAnswers.empty();
        } else {
            stopGoBack = options->questionLockType == 2;
            pollexLock = false;
        }
    }
}

void TFrmPollexAnswers::prepareAnswersForSending()
{
    // A send whose answer was lost may have stored the run, or part of it:
    // what the cloud holds now is what this send must change or delete.
    if (sendFailed_) {
        try {
            if (auto saved = pollex::LoadSavedAnswers(ThreadGUID, PollexGUID))
                SavedAnswers = std::move(*saved);
        } catch (const rtl::Exception &) {
            // Unread, the earlier list stands; the keys below still keep
            // every answer of the run to one row.
        }
    }
    bool keyed = false;
    for (pollex::TPollexAnswer &answer : QuestionAnswers) {
        if (!answer.Answer_GUID.isEmpty())
            continue;
        QString &key = answerKeys_[answer.Answer_Question_GUID.toUpper() + u';' + answer.Answer_Choice_GUID.toUpper()];
        if (key.isEmpty())
            key = NewEntryKey();
        answer.Answer_GUID = key;
        keyed = true;
    }
    // The answers file holds the run as it is sent.
    if (keyed)
        writeAnswersFile();
}

void TFrmPollexAnswers::DoPollexPost(const QString &AnswJSonStr)
{
    // The task waits and calls the cloud; everything that touches the form
    // or a script runs on the main thread, and only while the form lives.
    const services::TProjectScope scope = services::ActiveProjectScope();
    const QString completed = pollex::CompletedThreadJSON(ThreadGUID, ThreadCode, ThreadName);
    postInFlight_ = true;
    BtnSendSurvey->SetEnabled(false);
    const QPointer<TFrmPollexAnswers> self(this);
    platform::startTask([self, scope, AnswJSonStr, completed] {
        bool resume = false;
        platform::runOnMainAndWait(
            [&] { resume = self && pollex::RunPostHook(QStringLiteral("OnBeforeClick"), self); });
        bool posted = false;
        QString noAnswer;
        if (resume) {
            // The run is sent once its answers are in and its thread is
            // marked completed; a send after a failure makes both calls
            // again, changing whatever the first one stored.
            try {
                posted = services::InsertUpdatePPollexAnswer(AnswJSonStr, scope);
                if (posted) {
                    // A form freed meanwhile takes its run's completion along.
                    bool alive = false;
                    platform::runOnMainAndWait([&] { alive = bool(self); });
                    posted = alive && services::CloudInsertUpdateRecord(14, completed, scope);
                }
            } catch (const rtl::Exception &error) {
                noAnswer = error.message();
            }
        }
        if (posted) {
            platform::runOnMainAndWait([&] {
                if (self)
                    self->postSucceeded();
            });
            platform::clock().sleep(1500);
            platform::runOnMainAndWait([&] {
                if (self)
                    self->hideAfterPost();
            });
        } else {
            platform::runOnMainAndWait([&] {
                if (!noAnswer.isEmpty())
                    NotePostWithoutAnswer(QStringLiteral("Survey answers post"), noAnswer);
                if (self)
                    self->postFailed();
            });
        }
        platform::runOnMainAndWait([&] {
            if (self)
                pollex::RunPostHook(QStringLiteral("OnAfterClick"), self);
        });
    });
}

void TFrmPollexAnswers::postSucceeded()
{
    answersSent_ = true;
    host::ShowSuccessfulFrame(this, PollexAnswerSuccessScreen,
                              services::PickLangText(QStringLiteral("Successfuly|Başarılı")));
    pollex::RunInActiveScripter(OnCompletedScript);
}

void TFrmPollexAnswers::hideAfterPost()
{
    if (RefreshBackForm)
        RefreshBackForm();
    Hide();
}

void TFrmPollexAnswers::postFailed()
{
    // The run stays on the form: the user may send it again.
    postInFlight_ = false;
    sendFailed_ = true;
    BtnSendSurvey->SetEnabled(true);
    pollex::RunInActiveScripter(OnCompleteErrorScript);
    host::ShowFailedFrame(this, PollexAnswerFailedScreen,
                          services::PickLangText(QStringLiteral("Error while posting the Template Record|"
                                                                "Kayıt Yapılırken Hata Oluştu")));
}

} // namespace shell
