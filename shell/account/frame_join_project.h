#pragma once
// TFrameJoinProject: over the project list, where a user types the two
// halves of an invitation code (five upper-case letters or digits each) to
// join a further project. The request runs on a pool task; its overlays,
// the list's refresh and the frame's closing come back to the main thread.

#include "toolkit/controls/layout.h"

#include <QPointer>

namespace host {
class TFrameMorvaneFailed;
class TFrameMorvaneSuccessful;
} // namespace host

namespace toolkit {
class TButton;
class TEdit;
class TLabel;
class TRectangle;
} // namespace toolkit

namespace shell {

class TFrmProjectList;

class TFrameJoinProject final : public toolkit::TLayout {
    Q_OBJECT

public:
    static constexpr int kCodeHalfLength = 5;
    static constexpr int kRefreshPauseMs = 1500;

    explicit TFrameJoinProject(TFrmProjectList *projectList);

    toolkit::TRectangle *RecBody = nullptr;
    toolkit::TRectangle *RecContainer = nullptr;
    toolkit::TLabel *LblTitle = nullptr;
    toolkit::TButton *BtnCloseFrame = nullptr;
    toolkit::TLayout *PnlActivation = nullptr;
    toolkit::TEdit *EdtFirmID = nullptr;
    toolkit::TLabel *LblTire = nullptr;
    toolkit::TEdit *EdtProjectID = nullptr;
    toolkit::TButton *BtnJoin = nullptr;
    QPointer<host::TFrameMorvaneSuccessful> JoinSuccessScreen;
    QPointer<host::TFrameMorvaneFailed> JoinFailedScreen;

    // The frame's show operation: empty edits, focus in the first one.
    void ShowFrame();
    void EdtFirmIDChangeTracking(QObject *Sender);
    void EdtProjectIDChange() {}
    void BtnJoinClick();
    void BtnCloseFrameClick();

private:
    void buildParts();

    QPointer<TFrmProjectList> projectList_;
};

// The project list's "+": the list's join frame (made once, owned by the
// list) shown over it.
void ShowJoinProjectFrame(TFrmProjectList &projectList);

} // namespace shell
