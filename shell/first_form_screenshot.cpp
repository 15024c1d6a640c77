/*
 * As an event filter, it watches for the first top-level window shown that belongs to a project
 * form. Once the event loop has had a turn, it grabs that window into a PNG at the given path,
 * prints the path and ends the application. finish() tries the save once more and reports whether
 * a picture was written.
 */
#include "shell/first_form_screenshot.h"

#include "host/app/mrv_app.h"
#include "shell/frm_main.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace shell {

TFirstFormScreenshot::TFirstFormScreenshot(QString path) : path_(std::move(path)) {}

bool TFirstFormScreenshot::isProjectForm(const QWidget &window)
{
    // Matches the window to its form; FrmMain and forms owned by the application object are not
    // project forms.
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms()) {
        if (form->window() != &window)
            continue;
        // The application object's form is shown once while the object is
        // being made, before MrvApp answers with it.
        return form != FrmMain() && !qobject_cast<host::TMrvApp *>(form->Owner());
    }
    return false;
}

bool TFirstFormScreenshot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !window_ && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && isProjectForm(*widget)) {
            window_ = widget;
            // Once the showing is done and the form has laid itself out.
            QTimer::singleShot(0, this, [this] { save(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFirstFormScreenshot::save()
{
    // Runs to a result at most once: either a success or a failure stops any further tries.
    if (saved_ || failed_ || !window_)
        return;
    if (window_->grab().save(path_, "PNG")) {
        saved_ = true;
        std::printf("%s\n", qPrintable(path_));
        std::fflush(stdout);
    } else {
        failed_ = true;
        std::fprintf(stderr, "morvane: the screenshot %s could not be written\n", qPrintable(path_));
    }
    toolkit::Application()->Terminate();
}

bool TFirstFormScreenshot::finish()
{
    save();
    if (!window_ && !saved_)
        std::fprintf(stderr, "morvane: the project showed no form, so no screenshot was saved\n");
    return saved_;
}

} // namespace shell
