/*
 * Implements forms: each form is a visual-tree object with its own top-level window widget, and it
 * is listed in a process-wide list that the screen object reads. Setters store a value and then
 * push it to the window; the window reports what the user does back through windowResized,
 * windowMoved, windowActivationChanged, windowCloseRequested and windowKey. Showing fires OnShow,
 * places the window on first show and keeps it on screen before it appears. Closing fires
 * OnCloseQuery and OnClose, then hides, minimizes, releases or terminates. ShowModal runs a nested
 * QEventLoop that SetModalResult, Close, Release and the destructor quit.
 */
#include "toolkit/forms/form.h"

#include "toolkit/alignment_queue.h"
#include "toolkit/control.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/controls/styled_control.h"
#include "toolkit/controls/touch_manager.h"
#include "toolkit/errors.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form_window.h"
#include "toolkit/input_mapping.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace toolkit {

namespace {
// A function-local static, so the list exists on first use whatever the order of static
// initialization; it holds plain pointers, and each form adds itself when made and removes itself
// in its destructor.
std::vector<TCommonCustomForm *> &formList()
{
    static std::vector<TCommonCustomForm *> forms;
    return forms;
}
} // namespace

const std::vector<TCommonCustomForm *> &TCommonCustomForm::allForms() { return formList(); }

TCommonCustomForm *ParentFormOf(const TFmxObject *object)
{
    // The search starts at the object's parent, not the object, so a form passed in answers the
    // form above it, or nullptr when there is none.
    for (TFmxObject *parent = object ? object->Parent() : nullptr; parent; parent = parent->Parent())
        if (auto *form = qobject_cast<TCommonCustomForm *>(parent))
            return form;
    return nullptr;
}

// ---- construction --------------------------------------------------------------------------------

TCommonCustomForm::TCommonCustomForm(TComponent *AOwner) : TFmxObject(AOwner)
{
    hearOwnedChanges();
    // Changes to the fill repaint the window; changes to the padding realign the children.
    fill_ = std::make_unique<TBrush>(TBrushKind::None, claWhite, this, [this] { Invalidate(); });
    padding_ = std::make_unique<TBounds>(this, [this] { Realign(); });
    window_ = new TFormWindow(this);
    // The window starts at the default client size; applyWindowFlags returns at once without
    // window_, so it must come after the window is made.
    window_->resize(clientWidth_, clientHeight_);
    applyWindowFlags();
    formList().push_back(this);
}

TTouchManager *TCommonCustomForm::Touch()
{
    // Made on first use and owned by the form.
    if (!touch_)
        touch_ = std::make_unique<TTouchManager>(this);
    return touch_.get();
}

TCommonCustomForm::~TCommonCustomForm()
{
    beginDestroy();
    auto &forms = formList();
    // Leaves the form list first, so Screen's FormCount and Forms no longer see a form that is
    // being destroyed.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (modalLoop_)
        modalLoop_->quit();
    // Destroying fires while every part of the form is still there.
    DoDestroy();
    // Children are freed while the window that holds their views still exists; the window goes
    // last.
    DeleteChildren();
    DisposeQtObject(window_.data());
}

TCustomForm::TCustomForm(TComponent *AOwner) : TCommonCustomForm(AOwner) {}

TForm::TForm(TComponent *AOwner) : TCustomForm(AOwner) {}

QWidget *TCommonCustomForm::window() const { return window_.data(); }

QWidget *TCommonCustomForm::childViewContainer() { return window_.data(); }

bool TCommonCustomForm::DoCreate()
{
    // As the platform does, what the handler raises goes to the application's
    // handler: the form exists by now, whoever made it.
    return DispatchGuarded(this, [this] { return OnCreate.fire(this); });
}

void TCommonCustomForm::DoDestroy() noexcept
{
    // std::exchange makes OnDestroy fire at most once, however often DoDestroy is reached.
    if (std::exchange(destroyFired_, true))
        return;
    // Nothing may leave a destructor; the form is going anyway.
    DispatchGuarded([this] { (void)OnDestroy.fire(this); });
}

void TCommonCustomForm::Loaded()
{
    TFmxObject::Loaded();
    // After loading, the children are aligned to the loaded sizes and padding.
    Realign();
}

// A child that comes or goes (a script frees one) moves the aligned ones
// around it, as on a control.
void TCommonCustomForm::ChildrenChanged() { RealignSoon(*this); }

// A new child order restacks the child views to match the z order.
void TCommonCustomForm::ChildOrderChanged() { RestackChildViews(*this); }

// ---- properties -------------------------------------------------------------------------------------

void TCommonCustomForm::SetCaption(const QString &value)
{
    caption_ = value;
    // The caption is kept even without a window; the window's title follows it while one exists.
    if (window_)
        window_->setWindowTitle(value);
}

void TCommonCustomForm::SetLeft(int value)
{
    left_ = value;
    // Any explicit Left or Top marks the form as placed, so placeOnFirstShow will not centre it
    // later.
    placed_ = true;
    if (window_) {
        // The applying flag is true only while the form itself moves the window, and is cleared
        // right after.
        window_->applying = true;
        window_->move(left_, top_);
        window_->applying = false;
    }
}

void TCommonCustomForm::SetTop(int value)
{
    top_ = value;
    // SetTop goes through SetLeft, so both coordinates move the window together and mark it
    // placed.
    SetLeft(left_);
}

void TCommonCustomForm::setClientSize(int width, int height)
{
    // Negative sizes become 0. An unchanged size returns early, so neither Realign nor OnResize
    // fires.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == clientWidth_ && height == clientHeight_)
        return;
    clientWidth_ = width;
    clientHeight_ = height;
    if (window_) {
        window_->applying = true;
        window_->resize(width, height);
        window_->applying = false;
    }
    Realign();
    (void)OnResize.fire(this);
}

int TCommonCustomForm::Width() const
{
    // The frame counts only while the window is visible: a hidden form with client width 400
    // answers 400; shown with a 416 pixel frame, it answers 416.
    const int frame = window_ && window_->isVisible() ? window_->frameGeometry().width() - window_->width() : 0;
    return clientWidth_ + frame;
}

// The frame is subtracted from the wanted width: SetWidth(500) with a 16 pixel frame asks for a
// client width of 484.
void TCommonCustomForm::SetWidth(int value) { SetClientWidth(value - (Width() - clientWidth_)); }

int TCommonCustomForm::Height() const
{
    const int frame = window_ && window_->isVisible() ? window_->frameGeometry().height() - window_->height() : 0;
    return clientHeight_ + frame;
}

void TCommonCustomForm::SetHeight(int value) { SetClientHeight(value - (Height() - clientHeight_)); }

void TCommonCustomForm::SetBorderStyle(TFmxFormBorderStyle value)
{
    borderStyle_ = value;
    applyWindowFlags();
}

void TCommonCustomForm::SetFormStyle(TFormStyle value)
{
    formStyle_ = value;
    applyWindowFlags();
}

void TCommonCustomForm::applyWindowFlags()
{
    if (!window_)
        return;
    // Starts from a plain window. The tool window kinds replace the flags with Qt::Tool, and Popup
    // replaces everything, StayOnTop included.
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case TFmxFormBorderStyle::None: flags |= Qt::FramelessWindowHint; break;
    case TFmxFormBorderStyle::Single: flags |= Qt::MSWindowsFixedSizeDialogHint; break;
    case TFmxFormBorderStyle::ToolWindow:
    case TFmxFormBorderStyle::SizeToolWin: flags = Qt::Tool; break;
    default: break;
    }
    if (formStyle_ == TFormStyle::StayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    else if (formStyle_ == TFormStyle::Popup)
        flags = Qt::Popup;
    const bool wasVisible = window_->isVisible();
    // Qt hides a visible widget whose flags change, so the window is shown again if it was visible
    // before.
    window_->setWindowFlags(flags);
    if (borderStyle_ == TFmxFormBorderStyle::Single)
        window_->setFixedSize(clientWidth_, clientHeight_);
    if (wasVisible)
        window_->show();
}

void TCommonCustomForm::SetWindowState(TWindowState value)
{
    windowState_ = value;
    if (!window_)
        return;
    switch (value) {
    case TWindowState::wsMinimized: window_->setWindowState(Qt::WindowMinimized); break;
    case TWindowState::wsMaximized: window_->setWindowState(Qt::WindowMaximized); break;
    // Any state other than minimized or maximized asks for the normal state.
    default: window_->setWindowState(Qt::WindowNoState); break;
    }
}

void TCommonCustomForm::SetStyleBook(TStyleBook *value)
{
    // The same book again does nothing, so the sheet is not reapplied.
    if (value == styleBook_)
        return;
    if (styleBook_) {
        // The old book's free notification and signals are dropped, so its later changes or
        // removal no longer reach this form.
        styleBook_->RemoveFreeNotification(this);
        disconnect(styleBook_, nullptr, this, nullptr);
    }
    styleBook_ = value;
    if (styleBook_) {
        styleBook_->FreeNotification(this);
        connect(styleBook_, &TStyleBook::styleChanged, this, [this] { applyStyle(); });
    }
    // Applied also when the book is cleared, which empties the style sheet.
    applyStyle();
}

void TCommonCustomForm::applyStyle()
{
    if (!window_)
        return;
    window_->setStyleSheet(styleBook_ ? styleBook_->effectiveStyleSheet() : QString());
    // Controls made under the old book keep the text colour of its theme
    // until they are told.
    std::function<void(const TFmxObject &)> restyle = [&restyle](const TFmxObject &parent) {
        for (TFmxObject *child : parent.children()) {
            if (auto *control = qobject_cast<TStyledControl *>(child))
                control->StyleThemeChanged();
            restyle(*child);
        }
    };
    restyle(*this);
    window_->update();
}

void TCommonCustomForm::Notification(TComponent *AComponent, TOperation Operation)
{
    TFmxObject::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // A freed style book is forgotten and the sheet is cleared, so no dangling pointer is kept.
    if (AComponent == styleBook_) {
        styleBook_ = nullptr;
        applyStyle();
    }
}

TControl *TCommonCustomForm::ActiveControl() const
{
    // The control that has the focus wins over the stored ActiveControl.
    return qobject_cast<TControl *>(focused_ ? focused_.data() : activeControl_.data());
}

void TCommonCustomForm::SetActiveControl(TControl *value)
{
    activeControl_ = value;
    // Focus is set only on a visible form; a hidden one focuses the stored control when showWindow
    // runs.
    if (value && visible_)
        value->SetFocus();
}

void TCommonCustomForm::SetVisible(bool value)
{
    // Whether OnShow or OnHide refused is not reported back to the caller.
    if (value)
        (void)showWindow();
    else
        (void)hideWindow();
}

bool TCommonCustomForm::Active() const { return window_ && window_->isActiveWindow(); }

void TCommonCustomForm::SetModalResult(int value)
{
    modalResult_ = value;
    // mrNone leaves the loop running; any other result quits it, and ShowModal then asks whether
    // the form may close.
    if (modalLoop_ && value != mrNone)
        modalLoop_->quit();
}

void TCommonCustomForm::Invalidate()
{
    if (window_)
        window_->update();
}

// ---- showing and closing ------------------------------------------------------------------------------

void TCommonCustomForm::placeOnFirstShow()
{
    if (placed_)
        return;
    // Set before the switch, so the form is placed at most once, whichever branch runs.
    placed_ = true;
    QRect area;
    switch (position_) {
    case TFormPosition::ScreenCenter:
    case TFormPosition::DesktopCenter:
        // Without a primary screen, the area stays invalid and the form keeps its position.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            area = position_ == TFormPosition::ScreenCenter ? screen->availableGeometry()
                                                            : screen->availableVirtualGeometry();
        break;
    case TFormPosition::MainFormCenter:
    case TFormPosition::OwnerFormCenter: {
        TCommonCustomForm *other = position_ == TFormPosition::MainFormCenter
                                       ? Application()->MainForm()
                                       : qobject_cast<TCommonCustomForm *>(Owner());
        // A form that would be centred on itself, or on a form without a window, keeps its
        // position.
        if (other && other != this && other->window_)
            area = other->window_->geometry();
        break;
    }
    case TFormPosition::Designed:
        // Designed moves the window to the stored Left and Top unchanged.
        SetLeft(left_);
        return;
    default:
        // A form of no other form (a script's TForm.Create(nil)) would come
        // up wherever the window system puts it, often the screen's corner:
        // it comes up in the middle of the screen the user works on. A form
        // of another form is left to the window system.
        if (qobject_cast<TCommonCustomForm *>(Owner()) || window_->testAttribute(Qt::WA_Moved))
            return;
        if (QScreen *screen = userScreen())
            area = screen->availableGeometry();
        break;
    }
    if (!area.isValid())
        return;
    // Left and Top place the frame: the whole window is centred.
    const QMargins frame = frameMargins();
    // Example: an area starting at 0 and 1920 wide, a client width of 800 and 1 pixel side frames
    // give a left of (1920 - 800 - 2) / 2 = 559.
    left_ = area.left() + (area.width() - clientWidth_ - frame.left() - frame.right()) / 2;
    SetTop(area.top() + (area.height() - clientHeight_ - frame.top() - frame.bottom()) / 2);
}

QScreen *TCommonCustomForm::userScreen()
{
    // The screen of the active window, else the primary screen; nullptr only when there is
    // neither.
    if (QWidget *active = QApplication::activeWindow())
        if (QScreen *screen = active->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

QMargins TCommonCustomForm::frameMargins() const
{
    // What the window system adds around the client area is known once a
    // window was shown; before, another window on screen tells it (they
    // share one window manager).
    const auto marginsOf = [](const QWidget &window) {
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        // The margins are the distance between the outer frame and the client rectangle on each
        // side.
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    // The form's own window counts only once it is created and exposed; before that its frame
    // geometry is not yet known.
    if (window_ && window_->testAttribute(Qt::WA_WState_Created) && window_->windowHandle()
        && window_->windowHandle()->isExposed())
        return marginsOf(*window_);
    // The first visible top-level normal window or dialog other than this form; with none, the
    // margins are zero.
    for (QWidget *other : QApplication::topLevelWidgets())
        if (other != window_ && other->isVisible() && other->isWindow()
            && (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog))
            return marginsOf(*other);
    return {};
}

void TCommonCustomForm::keepOnScreen()
{
    // Minimized and maximized windows and popups are left where they are.
    if (windowState_ != TWindowState::wsNormal || formStyle_ == TFormStyle::Popup)
        return;
    const QMargins frame = frameMargins();
    // Placed by Left and Top, or moved by its own code; else the window
    // system places it.
    const bool placed = placed_ || window_->testAttribute(Qt::WA_Moved);
    // A window that was already moved is measured where it is now; otherwise at the stored Left
    // and Top.
    const QPoint at = window_->testAttribute(Qt::WA_Moved) ? window_->pos() : QPoint(left_, top_);
    const QRect outer(at, QSize(clientWidth_ + frame.left() + frame.right(),
                                clientHeight_ + frame.top() + frame.bottom()));
    QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = userScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Too big for the screen: smaller, down to the least the window allows.
    const QSize room = area.size().shrunkBy(frame);
    const QSize least = window_->minimumSize();
    // Example: an available height of 1040 with a 31 pixel top frame and a 1 pixel bottom frame
    // leaves a room of 1008, so a client height of 1200 becomes 1008, unless the window's minimum
    // height is larger.
    const int width = clientWidth_ > room.width() ? std::max(room.width(), least.width()) : clientWidth_;
    const int height = clientHeight_ > room.height() ? std::max(room.height(), least.height()) : clientHeight_;
    if (width != clientWidth_ || height != clientHeight_)
        setClientSize(width, height);
    // Then wholly inside the screen's free area (where the window system
    // places it, that is its own business); one still bigger keeps its top
    // left corner, and its title bar, on the screen.
    if (!placed)
        return;
    const int outerWidth = width + frame.left() + frame.right();
    const int outerHeight = height + frame.top() + frame.bottom();
    // Example: an area from 0 to 1919 and an outer width of 802 at x 1500 give min(1500, 1118) =
    // 1118. The outer max keeps the left edge on screen when the window is wider than the area.
    const int left = std::max(area.left(), std::min(at.x(), area.right() + 1 - outerWidth));
    const int top = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outerHeight));
    if (left != at.x() || top != at.y()) {
        left_ = left;
        SetTop(top);
    }
}

void TCommonCustomForm::Show() { (void)showWindow(); }

bool TCommonCustomForm::showWindow()
{
    // An already visible form answers true without firing OnShow again.
    if (visible_ || !window_)
        return true;
    // When firing OnShow answers false, the form is neither placed nor shown.
    if (!OnShow.fire(this))
        return false;
    placeOnFirstShow();
    keepOnScreen();
    // Set before show, so focus calls made while the window appears find the form visible.
    visible_ = true;
    window_->show();
    window_->activateWindow();
    // The stored ActiveControl gets the focus only when no control of the form has it yet.
    if (auto *control = qobject_cast<TControl *>(activeControl_.data()); control && !focused_)
        control->SetFocus();
    return true;
}

void TCommonCustomForm::Hide() { (void)hideWindow(); }

bool TCommonCustomForm::hideWindow()
{
    if (!visible_)
        return true;
    if (!OnHide.fire(this))
        return false;
    // The window is hidden only after OnHide has fired and answered true.
    visible_ = false;
    if (window_)
        window_->hide();
    return true;
}

bool TCommonCustomForm::CloseQuery()
{
    bool canClose = true;
    (void)queryClose(canClose);
    return canClose;
}

bool TCommonCustomForm::queryClose(bool &canClose)
{
    // Closing is allowed unless OnCloseQuery sets canClose to false.
    canClose = true;
    return OnCloseQuery.fire(this, canClose);
}

bool TCommonCustomForm::DoClose(TCloseAction &action) { return OnClose.fire(this, action); }

void TCommonCustomForm::Close()
{
    if (modalLoop_) {
        // The modal loop asks and closes.
        SetModalResult(mrCancel);
        return;
    }
    bool canClose = true;
    // closing_ makes a Close called from inside OnClose return at once instead of closing twice.
    if (closing_ || !queryClose(canClose) || !canClose)
        return;
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    if (!DoClose(action))
        return;
    closing_ = false;
    if (action == TCloseAction::caNone)
        return;
    // Closing the main form hides it and ends the application, whatever action OnClose chose other
    // than caNone.
    if (Application()->MainForm() == this) {
        (void)hideWindow();
        Application()->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    // caFree releases the form, so it is deleted later; caHide and any other action just hide it.
    case TCloseAction::caFree: Release(); break;
    default: (void)hideWindow(); break;
    }
}

int TCommonCustomForm::ShowModal()
{
    // Only a hidden form that is not already modal can be shown modally.
    if (modalLoop_ || visible_)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    // A handler inside the loop may free the form; alive turns null, and members are no longer
    // touched.
    QPointer<TCommonCustomForm> alive(this);
    modalResult_ = mrNone;
    window_->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    (void)showWindow();
    int result = mrCancel;
    while (alive && !released_) {
        // The loop is skipped when a result is already set, such as ModalResult set in OnShow, or
        // when the application is ending.
        if (modalResult_ == mrNone && !Application()->Terminated())
            loop.exec();
        if (!alive || released_)
            break;
        // Leaving the loop without a result counts as mrCancel.
        result = modalResult_ == mrNone ? mrCancel : modalResult_;
        // When the application ends, the form is hidden without firing the close events.
        if (Application()->Terminated()) {
            modalLoop_ = nullptr;
            (void)hideWindow();
            break;
        }
        // Cleared before the close events fire, so a Close called from a handler takes the
        // ordinary path instead of only setting ModalResult.
        modalLoop_ = nullptr;
        TCloseAction action = TCloseAction::caHide;
        bool canClose = true;
        if (!queryClose(canClose))
            break;
        if (canClose) {
            if (!DoClose(action))
                break;
            if (action != TCloseAction::caNone) {
                // A caFree action releases the form only when hiding it succeeded.
                if (hideWindow() && action == TCloseAction::caFree)
                    Release();
                break;
            }
        }
        if (!alive)
            break;
        // Refused: the form stays and the loop goes on.
        modalResult_ = mrNone;
        // The loop is registered again, so SetModalResult and Close can end it next time.
        modalLoop_ = &loop;
    }
    // Modality and the result are restored only on a form that still exists.
    if (alive) {
        modalLoop_ = nullptr;
        modalResult_ = result;
        window_->setWindowModality(Qt::NonModal);
    }
    return result;
}

void TCommonCustomForm::Release()
{
    // released_ makes a running ShowModal leave its loop; deleteLater frees the form once control
    // returns to an event loop, not inside the caller.
    released_ = true;
    if (modalLoop_)
        modalLoop_->quit();
    if (hideWindow())
        deleteLater();
}

void TCommonCustomForm::Activate()
{
    if (window_ && visible_)
        window_->activateWindow();
}

// ---- what the window reports ----------------------------------------------------------------------------

void TCommonCustomForm::windowResized(int width, int height)
{
    // The window's report is taken as given: no clamping, and an unchanged size fires nothing.
    if (width == clientWidth_ && height == clientHeight_)
        return;
    clientWidth_ = width;
    clientHeight_ = height;
    Realign();
    (void)OnResize.fire(this);
}

void TCommonCustomForm::windowMoved(int left, int top)
{
    // A move by the user updates Left and Top without marking the form as placed.
    left_ = left;
    top_ = top;
}

void TCommonCustomForm::windowActivationChanged(bool active)
{
    (void)(active ? OnActivate : OnDeactivate).fire(this);
}

void TCommonCustomForm::windowCloseRequested() { Close(); }

void TCommonCustomForm::childFocusChanged(TControl *control, bool focused)
{
    // Losing the focus clears the record only for the control that holds it, so a late focus-out
    // from an older control cannot clear a newer one.
    if (focused)
        focused_ = control;
    else if (focused_.data() == static_cast<QObject *>(control))
        focused_ = nullptr;
}

bool TCommonCustomForm::focusContainersTakeDialogKey(quint16 key)
{
    // The nearest container around the focus answers first: Return in a
    // frame laid over the form clicks that frame's default button, not one
    // of the form behind it; Escape closes the frame, not the form.
    QPointer<TCommonCustomForm> alive(this);
    // The walk starts at the focused control and stops at the first parent that is not a TControl,
    // such as the form itself.
    for (auto *around = qobject_cast<TControl *>(focused_.data()); around && alive;
         around = qobject_cast<TControl *>(around->Parent()))
        if (around->Visible() && around->Enabled() && around->DialogKey(key))
            return true;
    return false;
}

void TCommonCustomForm::previewKey(bool down, quint16 &key, QChar &keyChar, TShiftState shift)
{
    QPointer<TCommonCustomForm> alive(this);
    // Only the key press of Return or Escape is offered to the focus containers.
    const bool dialogKey = down && (key == 13 || key == 27);
    if (dialogKey && focusContainersTakeDialogKey(key)) {
        // A zero key and an empty character mark the key as handled.
        key = 0;
        keyChar = QChar();
        return;
    }
    // A container's DialogKey may have freed the form; nothing more is done then.
    if (!alive)
        return;
    // Stops when firing the handler answers false, on key release, or when the handler changed the
    // key to something other than Return or Escape, such as 0.
    if (!(down ? OnKeyDown : OnKeyUp).fire(this, key, keyChar, shift) || !down || (key != 13 && key != 27))
        return;
    // Return and Escape the form's handler left go to the default and
    // cancel buttons anywhere on the form.
    if (OfferDialogKey(key)) {
        key = 0;
        keyChar = QChar();
    }
}

bool TCommonCustomForm::OfferDialogKey(quint16 key)
{
    // Direct children are asked in child order; the first visible, enabled control that takes the
    // key ends the search.
    for (TFmxObject *child : children())
        if (auto *control = qobject_cast<TControl *>(child); control && control->Visible() && control->Enabled()
                                                             && control->DialogKey(key))
            return true;
    return false;
}

void TCommonCustomForm::windowKey(QKeyEvent *event, bool down)
{
    quint16 key = PlatformKeyOf(event->key(), event->modifiers());
    QChar keyChar = KeyCharOf(*event);
    const TShiftState shift = ShiftStateOf(event->modifiers());
    // The Qt event is first turned into a platform key code, a character and a shift state; errors
    // raised while the key is handled go through DispatchGuarded instead of leaving the event
    // handler.
    DispatchGuarded([&] { previewKey(down, key, keyChar, shift); });
}

} // namespace toolkit
