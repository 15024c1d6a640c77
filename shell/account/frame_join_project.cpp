#include "shell/account/frame_join_project.h"

#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/exception.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "shell/account/account_checks.h"
#include "shell/account/account_layout.h"
#include "shell/account/account_messages.h"
#include "shell/projects/frm_project_list.h"
#include "shell/tab_chain.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"

#include <cstdio>

namespace shell {

namespace {

using namespace account_layout;
using services::PickLangText;

const QString kJoinFrameName = QStringLiteral("FrameJoinProject");

// The request itself, on the pool task: a failure of the call is a failed
// join (the reason goes to the error output).
bool requestMembership(const QString &code)
{
    try {
        return services::DoMemberActivationRequest(code);
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "morvane: the join request failed: %s\n", qPrintable(error.message()));
        return false;
    }
}

toolkit::TEdit *codeEdit(TFrameJoinProject *frame, toolkit::TLayout *parent, const char *name,
                         toolkit::TAlignLayout align)
{
    auto *edit = Part<toolkit::TEdit>(frame, parent, name, align, 110);
    edit->SetTextPrompt(QStringLiteral("XXXXX"));
    edit->SetMaxLength(TFrameJoinProject::kCodeHalfLength);
    edit->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    edit->OnChangeTracking = toolkit::TNotifyEvent(
        [frame](QObject *sender) { frame->EdtFirmIDChangeTracking(sender); }, frame,
        QStringLiteral("EdtFirmIDChangeTracking"));
    return edit;
}

} // namespace

void ShowJoinProjectFrame(TFrmProjectList &projectList)
{
    auto *frame = qobject_cast<TFrameJoinProject *>(projectList.FindComponent(kJoinFrameName));
    if (!frame)
        frame = new TFrameJoinProject(&projectList);
    frame->SetParent(&projectList);
    frame->SetAlign(toolkit::TAlignLayout::Contents);
    frame->SetVisible(true);
    frame->BringToFront();
    // Once on the list's window: the code's two halves left to right, the
    // join button, then the close button.
    ChainTabOrder({frame->EdtFirmID, frame->EdtProjectID, frame->BtnJoin, frame->BtnCloseFrame});
    frame->ShowFrame();
}

TFrameJoinProject::TFrameJoinProject(TFrmProjectList *projectList) : TLayout(projectList), projectList_(projectList)
{
    SetName(kJoinFrameName);
    buildParts();
    LblTitle->SetText(PickLangText(LblTitle->Text()));
    BtnJoin->SetText(PickLangText(BtnJoin->Text()));
    SetVisible(false);
}

void TFrameJoinProject::buildParts()
{
    using toolkit::TAlignLayout;
    RecBody = Part<toolkit::TRectangle>(this, this, "RecBody", TAlignLayout::Contents, 0);
    RecBody->Fill()->SetColor(0xB3000000);
    RecBody->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecContainer = Part<toolkit::TRectangle>(this, this, "RecContainer", TAlignLayout::Center, 190);
    RecContainer->SetWidth(300);
    RecContainer->SetXRadius(12);
    RecContainer->SetYRadius(12);
    RecContainer->Fill()->SetColor(toolkit::claWhite);
    RecContainer->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecContainer->Padding()->SetRect({16, 8, 16, 12});

    auto *titleRow = Part<toolkit::TLayout>(this, RecContainer, "LytTitle", TAlignLayout::Top, 40);
    BtnCloseFrame = Part<toolkit::TButton>(this, titleRow, "BtnCloseFrame", TAlignLayout::Right, 36);
    BtnCloseFrame->SetText(QStringLiteral("✕"));
    BtnCloseFrame->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnCloseFrameClick(); });
    LblTitle = Part<toolkit::TLabel>(this, titleRow, "LblTitle", TAlignLayout::Client, 40);
    LblTitle->SetText(QStringLiteral("CHANGE OR JOIN ANOTHER |PROJEYE DAHİL OL"));
    LblTitle->Font()->SetSize(15);

    PnlActivation = Part<toolkit::TLayout>(this, RecContainer, "PnlActivation", TAlignLayout::Top, kFieldHeight);
    PnlActivation->Position()->SetY(1000);
    PnlActivation->Margins()->SetTop(16);
    EdtFirmID = codeEdit(this, PnlActivation, "EdtFirmID", TAlignLayout::Left);
    EdtProjectID = codeEdit(this, PnlActivation, "EdtProjectID", TAlignLayout::Right);
    LblTire = Part<toolkit::TLabel>(this, PnlActivation, "LblTire", TAlignLayout::Client, kFieldHeight);
    LblTire->SetText(QStringLiteral("-"));
    LblTire->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);

    BtnJoin = Part<toolkit::TButton>(this, RecContainer, "BtnJoin", TAlignLayout::Top, 44);
    BtnJoin->Position()->SetY(2000);
    BtnJoin->Margins()->SetTop(20);
    BtnJoin->SetText(QStringLiteral("JOIN|BAĞLA"));
    BtnJoin->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnJoinClick(); }, this,
                                             QStringLiteral("BtnJoinClick"));
    // Return joins once the code is whole, Escape closes.
    BtnJoin->SetDefault(true);
    BtnCloseFrame->SetCancel(true);
}

void TFrameJoinProject::ShowFrame()
{
    EdtFirmID->SetText(QString());
    EdtProjectID->SetText(QString());
    EdtFirmID->SetFocus();
    BtnJoin->SetEnabled(false);
    BtnJoin->SetOpacity(1);
}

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

void TFrameJoinProject::BtnJoinClick()
{
    const QString code = (EdtFirmID->Text() + u'-' + EdtProjectID->Text()).trimmed();
    if (!IsJoinCodeFormat(code)) {
        ShowAccountMessage(QStringLiteral(
            "Your code must be in XXXXX-YYYYY format. Please check it|Kodlar XXXXX-YYYYY Şeklinde Olmalı"));
    } else {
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
            platform::clock().sleep(kRefreshPauseMs);
            platform::runOnMain([frame] {
                if (!frame)
                    return;
                if (frame->projectList_)
                    frame->projectList_->RefreshProjectList();
                frame->BtnCloseFrameClick();
            });
        });
    }
    EdtFirmID->SetFocus();
}

void TFrameJoinProject::BtnCloseFrameClick()
{
    EdtFirmID->SetText(QString());
    EdtProjectID->SetText(QString());
    SetVisible(false);
}

} // namespace shell
