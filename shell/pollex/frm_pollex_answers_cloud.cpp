// The answering form's dealings with the cloud: the options and saved
// answers read at opening, and the post of a run with what follows it.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/overlays/overlay_frames.h"
#include "host/controls/styled/pro_controls.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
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

void TFrmPollexAnswers::DoPollexPost(const QString &AnswJSonStr)
{
    // The task waits and calls the cloud; everything that touches the form
    // or a script runs on the main thread, and only while the form lives.
    const services::TProjectScope scope = services::ActiveProjectScope();
    postInFlight_ = true;
    BtnSendSurvey->SetEnabled(false);
    const QPointer<TFrmPollexAnswers> self(this);
    platform::startTask([self, scope, AnswJSonStr] {
        bool resume = false;
        platform::runOnMainAndWait(
            [&] { resume = self && pollex::RunPostHook(QStringLiteral("OnBeforeClick"), self); });
        const bool posted = resume && services::InsertUpdatePPollexAnswer(AnswJSonStr, scope);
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
    host::ShowSuccessfulFrame(this, PollexAnswerSuccessScreen,
                              services::PickLangText(QStringLiteral("Successfuly|Başarılı")));
    services::CloudInsertUpdateRecord(14, pollex::CompletedThreadJSON(ThreadGUID, ThreadCode, ThreadName));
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
    // Nothing was stored: the user may send again.
    postInFlight_ = false;
    BtnSendSurvey->SetEnabled(true);
    pollex::RunInActiveScripter(OnCompleteErrorScript);
    host::ShowFailedFrame(this, PollexAnswerFailedScreen,
                          services::PickLangText(QStringLiteral("Error while posting the Template Record|"
                                                                "Kayıt Yapılırken Hata Oluştu")));
}

} // namespace shell
