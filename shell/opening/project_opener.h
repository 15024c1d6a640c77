#pragma once
// TProjectOpener: opening a project from the project list, and the open
// project's life until the list is back. It belongs to the list form (one
// per list, made at the first click) and keeps what the list form keeps for
// an open project: the project's application object, its main scripter, the
// GlobalTimer and ProjectScriptTimer.
//
// A click covers the list with the curtain and the loading frame, prepares
// a new script host and starts one pool task that only downloads the
// project's parameters and waits 3000 ms (on the injectable clock). Then, on
// the main thread, the project is loaded and its main script runs; the
// loading frame goes whatever happens. Everything the task needs (the
// project's GUIDs and name) is taken from the item on the main thread before
// it starts, so a list refreshed meanwhile changes nothing. Clicks while a
// project is opening are ignored.
//
// The project ends when the list becomes active again, unless the main
// script or a template screen it opened is still running, or the project
// is still opening.

#include "host/app/mrv_app.h"
#include "toolkit/component.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <memory>

class KSTScripter;

namespace host {
class TSkinItem;
}
namespace toolkit {
class TTimer;
}

namespace shell {

class TFrmProjectList;
class TProjectTimers;

inline constexpr int kProjectOpenWaitMs = 3000;

class TProjectOpener final : public toolkit::TComponent {
    Q_OBJECT

public:
    // The opener of a list: found among its components, else made.
    static TProjectOpener &Of(TFrmProjectList &list);
    ~TProjectOpener() override;

    toolkit::TTimer *GlobalTimer = nullptr;
    TProjectTimers *Timers = nullptr;

    void ProjectClicked(host::TSkinItem &item);
    void FormActivate();
    void OpenMyFormEvent(int OpenFormTemplate, int OpenDisplayType, int RecordOption, int FilterOption);
    void RunFormEvent(host::TOpenFormParams *OpenFormParams);
    void OpenTemplateForm(host::TOpenFormParams &OpenFormParams);
    // Before a logout or an account deletion forgets the session: every
    // timer stops and the project ends, even while its screens still run,
    // so nothing calls the cloud without a session.
    void EndProject();

    // The open project's application object (nil: no project).
    host::TMrvApp *Project() const;
    KSTScripter *MainScripter() const { return mainScripter_.get(); }
    bool Opening() const { return opening_; }
    // How many openings finished (the main script ran, failed or the
    // project could not be loaded); tests wait on it.
    int OpeningsDone() const { return openingsDone_; }

private:
    explicit TProjectOpener(TFrmProjectList &list);
    struct Captured;
    void startWorker(const Captured &captured);
    void continueOpening(const Captured &captured, std::exception_ptr downloadError);
    void tellOpeningFailed(const QString &reason);
    void endOpening();
    void dropMainScripter();

    TFrmProjectList &list_;
    QPointer<host::TMrvApp> app_;
    // The app that knows the main scripter (it may outlive the project).
    QPointer<host::TMrvApp> mainScripterApp_;
    std::unique_ptr<KSTScripter> mainScripter_;
    bool opening_ = false;
    int openingsDone_ = 0;
};

// Fills the project list's click hook with the opener.
void InstallProjectOpening();

} // namespace shell
