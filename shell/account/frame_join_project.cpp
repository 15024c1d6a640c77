/*
 * Shows the invitation-code panel over the project list and sends the code typed into it.
 * ShowJoinProjectFrame reuses the frame found by name on the list or makes a new one, then chains
 * the tab order and calls ShowFrame to clear the edits. Every edit change upper-cases both edits,
 * moves focus once the first half is full, and enables the join button only when both halves hold
 * exactly kCodeHalfLength characters. BtnJoinClick checks the format and then sends the request on
 * a pool task; the overlays, the list's refresh and the closing are posted back to the main thread
 * through a guarded pointer.
 */
#include "shell/account/frame_join_project.h"
#include "host/forms/screen_form_text.h"

#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/exception.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "shell/account/account_checks.h"
#include "shell/account/account_messages.h"
#include "shell/projects/frm_project_list.h"
#include "shell/tab_chain.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/streaming/form_parts.h"

#include <cstdio>

namespace shell {

namespace {

using services::PickLangText;

// ShowJoinProjectFrame looks for this name among the list's components; when nothing is found
// under it, a new frame is made.
const QString kJoinFrameName = QStringLiteral("FrameJoinProject");

// The request itself, on the pool task: a failure of the call is a failed
// join (the reason goes to the error output).
bool requestMembership(const QString &code)
{
    // An rtl::Exception becomes false, so the caller has one failure path whether the service
    // refused the join or the call itself failed.
    try {
        return services::DoMemberActivationRequest(code);
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "morvane: the join request failed: %s\n", qPrintable(error.message()));
        return false;
    }
}

} // namespace

void ShowJoinProjectFrame(TFrmProjectList &projectList)
{
    auto *frame = qobject_cast<TFrameJoinProject *>(projectList.FindComponent(kJoinFrameName));
    if (!frame)
        frame = new TFrameJoinProject(&projectList);
    // Parent, alignment and front placement are applied again even to a reused frame, so it covers
    // the list's content area and sits on top.
    frame->SetParent(&projectList);
    frame->SetAlign(toolkit::TAlignLayout::Contents);
    frame->SetVisible(true);
    frame->BringToFront();
    // Once on the list's window: the code's two halves left to right, the
    // join button, then the close button.
    ChainTabOrder({frame->EdtFirmID, frame->EdtProjectID, frame->BtnJoin, frame->BtnCloseFrame});
    // ShowFrame runs last: it clears both edits, focuses the first one and disables the join
    // button.
    frame->ShowFrame();
}

TFrameJoinProject::TFrameJoinProject(TFrmProjectList *projectList) : TLayout(projectList), projectList_(projectList)
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frame_join_project.form"));
    findParts();
    // The captions read from the form text are themselves bar-separated texts, resolved once here.
    LblTitle->SetText(PickLangText(LblTitle->Text()));
    BtnJoin->SetText(PickLangText(BtnJoin->Text()));
    // The frame stays hidden until ShowJoinProjectFrame shows it.
    SetVisible(false);
}

void TFrameJoinProject::findParts()
{
    using toolkit::FormPart;
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    RecContainer = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecContainer"));
    LblTitle = FormPart<toolkit::TLabel>(this, QStringLiteral("LblTitle"));
    BtnCloseFrame = FormPart<toolkit::TButton>(this, QStringLiteral("BtnCloseFrame"));
    PnlActivation = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlActivation"));
    EdtFirmID = FormPart<toolkit::TEdit>(this, QStringLiteral("EdtFirmID"));
    LblTire = FormPart<toolkit::TLabel>(this, QStringLiteral("LblTire"));
    EdtProjectID = FormPart<toolkit::TEdit>(this, QStringLiteral("EdtProjectID"));
    BtnJoin = FormPart<toolkit::TButton>(this, QStringLiteral("BtnJoin"));
}


void TFrameJoinProject::ShowFrame()
{
    EdtFirmID->SetText(QString());
    EdtProjectID->SetText(QString());
    EdtFirmID->SetFocus();
    BtnJoin->SetEnabled(false);
    BtnJoin->SetOpacity(1);
}

// Text is set only when upper-casing changes it. Example: typing nort and then h in the first edit
// gives NORTH; its size 5 reaches kCodeHalfLength, so focus moves on, and the button stays off
// until the second edit also holds five characters.
void TFrameJoinProject::EdtFirmIDChangeTracking(QObject *Sender)
{
    // The edits take their input in upper case.
    for (toolkit::TEdit *edit : {EdtFirmID, EdtProjectID}) {
        const QString upper = edit->Text().toUpper();
        if (upper != edit->Text())
            edit->SetText(upper);
    }
    if (Sender == EdtFirmID && EdtFirmID->Text().size() >= kCodeHalfLength)
        EdtProjectID->SetFocus();
    BtnJoin->SetEnabled(EdtFirmID->Text().size() == kCodeHalfLength
                        && EdtProjectID->Text().size() == kCodeHalfLength);
}

void TFrameJoinProject::BtnJoinClick(QObject *)
{
    // Example: NORTH and ALPHA give NORTH-ALPHA. Trimming removes spaces only at the ends, so a
    // space inside either half fails IsJoinCodeFormat.
    const QString code = (EdtFirmID->Text() + u'-' + EdtProjectID->Text()).trimmed();
    if (!IsJoinCodeFormat(code)) {
        ShowAccountMessage(QStringLiteral(
            "Your code must be in XXXXX-YYYYY format. Please check it|Kodlar XXXXX-YYYYY Şeklinde Olmalı"));
    } else {
        // The task may outlive the frame, so every main-thread step checks the QPointer, and
        // projectList_ as well, before using them.
        const QPointer<TFrameJoinProject> frame(this);
        platform::startTask([frame, code] {
            if (!requestMembership(code)) {
                platform::runOnMain([frame] {
                    if (frame && frame->projectList_)
                        host::ShowFailedFrame(frame->projectList_, frame->JoinFailedScreen,
                                              PickLangText(QStringLiteral(
                                                  "There is a problem on joining|Bağlanırken Sorun Oluştu")));
                });
                return;
            }
            platform::runOnMain([frame] {
                if (frame && frame->projectList_)
                    host::ShowSuccessfulFrame(frame->projectList_, frame->JoinSuccessScreen,
                                              PickLangText(QStringLiteral("Successfuly|Başarılı")));
            });
            // The pause runs on the pool task after the success overlay has been posted, giving
            // the overlay kRefreshPauseMs (1500 ms) before the list refreshes and the frame
            // closes.
            platform::clock().sleep(kRefreshPauseMs);
            platform::runOnMain([frame] {
                if (!frame)
                    return;
                if (frame->projectList_)
                    frame->projectList_->RefreshProjectList();
                // Closing clears both edits and hides the frame.
                frame->BtnCloseFrameClick();
            });
        });
    }
    // Runs in both branches right away, before any task has finished.
    EdtFirmID->SetFocus();
}

void TFrameJoinProject::BtnCloseFrameClick(QObject *)
{
    // The edits are cleared here as well, so a later show starts empty.
    EdtFirmID->SetText(QString());
    EdtProjectID->SetText(QString());
    SetVisible(false);
}

} // namespace shell
