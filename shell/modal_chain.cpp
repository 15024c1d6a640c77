#include "shell/modal_chain.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace shell {

namespace {

// Marks a window that was made modal here, and only for its showing.
const char *const kChainedProperty = "morvaneModalChained";

bool isOrdinaryWindow(const QWidget &widget)
{
    if (!widget.isWindow() || widget.testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

} // namespace

TModalChain::TModalChain() { QApplication::instance()->installEventFilter(this); }

TModalChain::~TModalChain()
{
    if (QCoreApplication *application = QApplication::instance())
        application->removeEventFilter(this);
}

bool TModalChain::eventFilter(QObject *watched, QEvent *event)
{
    // Minimising and restoring come from the window system and change
    // nothing here.
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous())
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !widget->isWindow())
        return false;
    if (event->type() == QEvent::Hide) {
        if (widget->property(kChainedProperty).toBool()) {
            widget->setProperty(kChainedProperty, QVariant());
            widget->setWindowModality(Qt::NonModal);
        }
        return false;
    }
    // The show event comes before the window reaches the window system, so
    // the modality set here is the one it is shown with.
    if (!isOrdinaryWindow(*widget) || widget->windowModality() != Qt::NonModal)
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == widget)
        return false;
    widget->setWindowModality(Qt::ApplicationModal);
    widget->setProperty(kChainedProperty, true);
    return false;
}

} // namespace shell
