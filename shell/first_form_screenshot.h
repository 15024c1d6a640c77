#pragma once
// Saves the first form a project shows as a PNG of its client area, prints
// the file's path and ends the run: how `make run` shows a sample where
// there is no display to look at.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace shell {

class TFirstFormScreenshot final : public QObject {
    Q_OBJECT

public:
    explicit TFirstFormScreenshot(QString path);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // After the run: saves the form when it was shown but the run ended
    // before it could be saved. False when no form was shown or the file
    // could not be written.
    bool finish();

private:
    // A window of a form the project made (not the main form, not the
    // application object's hidden form).
    static bool isProjectForm(const QWidget &window);
    void save();

    QString path_;
    QPointer<QWidget> window_;
    bool saved_ = false;
    bool failed_ = false;
};

} // namespace shell
