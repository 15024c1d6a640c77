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

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TRectangle> RecContainer;
    QPointer<toolkit::TLabel> LblTitle;
    QPointer<toolkit::TButton> BtnCloseFrame;
    QPointer<toolkit::TLayout> PnlActivation;
    QPointer<toolkit::TEdit> EdtFirmID;
    QPointer<toolkit::TLabel> LblTire;
    QPointer<toolkit::TEdit> EdtProjectID;
    QPointer<toolkit::TButton> BtnJoin;
    QPointer<host::TFrameMorvaneSuccessful> JoinSuccessScreen;
    QPointer<host::TFrameMorvaneFailed> JoinFailedScreen;

    // The frame's show operation: empty edits, focus in the first one.
    void ShowFrame();
    // The form text binds its events to these by name.
    Q_INVOKABLE void EdtFirmIDChangeTracking(QObject *Sender);
    void EdtProjectIDChange() {}
    Q_INVOKABLE void BtnJoinClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnCloseFrameClick(QObject *Sender = nullptr);

private:
    void findParts();

    QPointer<TFrmProjectList> projectList_;
};

// The project list's "+": the list's join frame (made once, owned by the
// list) shown over it.
void ShowJoinProjectFrame(TFrmProjectList &projectList);

} // namespace shell
