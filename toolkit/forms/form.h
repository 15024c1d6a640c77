#pragma once
// Forms: TCommonCustomForm, TCustomForm and TForm own a top-level window
// whose client area holds the views of their controls.
//
// Close asks OnCloseQuery, then OnClose with the close action (hide by
// default): caNone keeps the form, caHide hides it, caMinimize minimises it,
// caFree hides it and frees it from the event loop (never inside its own
// handler). Closing the application's main form terminates the application.
// ShowModal runs a nested event loop until ModalResult is set (a button with
// a modal result sets it) or the form is closed, and returns the result.

#include "toolkit/control_parts.h"
#include "toolkit/events.h"
#include "toolkit/fmx_object.h"
#include "toolkit/graphics/brush.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QEventLoop;
class QScreen;

namespace toolkit {

class TControl;
class TStyleBook;
class TFormWindow;
class TTouchManager;

class TCommonCustomForm : public TFmxObject {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/control.h")
    Q_MOC_INCLUDE("toolkit/controls/style_book.h")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight STORED false)
    Q_PROPERTY(toolkit::TFormPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(toolkit::TFmxFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(toolkit::TWindowState WindowState READ WindowState WRITE SetWindowState)
    Q_PROPERTY(toolkit::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(toolkit::TBrush *Fill READ Fill)
    Q_PROPERTY(toolkit::TBounds *Padding READ Padding)
    Q_MOC_INCLUDE("toolkit/controls/touch_manager.h")
    Q_PROPERTY(toolkit::TTouchManager *Touch READ Touch)
    Q_PROPERTY(toolkit::TStyleBook *StyleBook READ StyleBook WRITE SetStyleBook)
    Q_PROPERTY(toolkit::TControl *ActiveControl READ ActiveControl WRITE SetActiveControl)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Active READ Active STORED false)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult STORED false)

public:
    Q_INVOKABLE explicit TCommonCustomForm(toolkit::TComponent *AOwner = nullptr);
    ~TCommonCustomForm() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    int Left() const { return left_; }
    void SetLeft(int value);
    int Top() const { return top_; }
    void SetTop(int value);
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int value) { setClientSize(value, clientHeight_); }
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int value) { setClientSize(clientWidth_, value); }
    // The outer size: the client area plus the window frame (none before the
    // window is shown).
    int Width() const;
    void SetWidth(int value);
    int Height() const;
    void SetHeight(int value);
    TFormPosition Position() const { return position_; }
    void SetPosition(TFormPosition value) { position_ = value; }
    TFmxFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFmxFormBorderStyle value);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TBrush *Fill() const { return fill_.get(); }
    TBounds *Padding() const { return padding_.get(); }
    // The interactive gestures the form takes.
    TTouchManager *Touch();
    TStyleBook *StyleBook() const { return styleBook_; }
    void SetStyleBook(TStyleBook *value);
    // The focused control, else the one that gets the focus when the form
    // is shown.
    TControl *ActiveControl() const;
    void SetActiveControl(TControl *value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Active() const;
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value);

    Q_INVOKABLE void Show();
    Q_INVOKABLE void Hide();
    Q_INVOKABLE void Close();
    Q_INVOKABLE int ShowModal();
    // Frees the form from the event loop; a modal form's loop ends first (the
    // free is queued to the loop that showed it, which a nested modal loop
    // never reaches).
    Q_INVOKABLE void Release();
    Q_INVOKABLE bool CloseQuery();
    Q_INVOKABLE void Activate();
    Q_INVOKABLE void Invalidate();

    TEventSlot<TNotifyEvent> OnCreate{this, "OnCreate"};
    TEventSlot<TNotifyEvent> OnDestroy{this, "OnDestroy"};
    TEventSlot<TNotifyEvent> OnShow{this, "OnShow"};
    TEventSlot<TNotifyEvent> OnHide{this, "OnHide"};
    TEventSlot<TNotifyEvent> OnActivate{this, "OnActivate"};
    TEventSlot<TNotifyEvent> OnDeactivate{this, "OnDeactivate"};
    TEventSlot<TNotifyEvent> OnResize{this, "OnResize"};
    TEventSlot<TCloseEvent> OnClose{this, "OnClose"};
    TEventSlot<TCloseQueryEvent> OnCloseQuery{this, "OnCloseQuery"};
    TEventSlot<TKeyEvent> OnKeyDown{this, "OnKeyDown"};
    TEventSlot<TKeyEvent> OnKeyUp{this, "OnKeyUp"};
    TEventSlot<TMouseEvent> OnMouseDown{this, "OnMouseDown"};
    TEventSlot<TMouseMoveEvent> OnMouseMove{this, "OnMouseMove"};
    TEventSlot<TMouseEvent> OnMouseUp{this, "OnMouseUp"};
    TEventSlot<TGestureEvent> OnGesture{this, "OnGesture"};

    // Fires OnCreate (after a form text was read, or by the application's
    // CreateForm); what the handler raises goes to the application's error
    // handler. False when the handler freed the form.
    [[nodiscard]] bool DoCreate();
    void Loaded() override;

    QWidget *window() const;
    QWidget *childViewContainer() override;
    void childFocusChanged(TControl *control, bool focused) override;
    void previewKey(bool down, quint16 &key, QChar &keyChar, TShiftState shift) override;
    // Offers Return (13) or Escape (27) to the form's controls: a default or
    // cancel button clicks, a frame laid over the form closes; true when one
    // took it. A form whose own handler takes Escape asks this first, so
    // that what lies over it closes before the form goes.
    bool OfferDialogKey(quint16 key);
    bool isUpdating() const override { return IsLoading(); }
    void Notification(TComponent *AComponent, TOperation Operation) override;

    // Every form that exists, in creation order (the screen's list).
    static const std::vector<TCommonCustomForm *> &allForms();

protected:
    QSizeF alignSize() const override { return QSizeF(clientWidth_, clientHeight_); }
    TSideValues alignPadding() const override { return padding_->sides(); }
    void ChildrenChanged() override;
    void ChildOrderChanged() override;
    // OnClose; false when the handler freed the form.
    [[nodiscard]] bool DoClose(TCloseAction &action);
    // Fires OnDestroy, once: a form class with parts of its own that the
    // handler may use fires it in its destructor, before they go; the
    // base's destructor fires it otherwise.
    void DoDestroy() noexcept;

private:
    friend class TFormWindow;
    void setClientSize(int width, int height);
    void applyWindowFlags();
    void applyStyle();
    void placeOnFirstShow();
    // The window fits the free area of its screen: made smaller down to its
    // minimum size when it is too big, moved inside when it reaches out.
    void keepOnScreen();
    QMargins frameMargins() const;
    // The screen the user works on: the active window's, else the primary.
    static QScreen *userScreen();
    // Show, Hide and CloseQuery for the form's own callers: false when a
    // handler freed the form.
    [[nodiscard]] bool showWindow();
    [[nodiscard]] bool hideWindow();
    [[nodiscard]] bool queryClose(bool &canClose);
    // The window system changed the window.
    void windowResized(int width, int height);
    void windowMoved(int left, int top);
    void windowActivationChanged(bool active);
    void windowCloseRequested();
    void windowKey(QKeyEvent *event, bool down);
    // Return or Escape offered to the focused control and the containers
    // around it, nearest first, up to the form (not included); true when one
    // took it.
    bool focusContainersTakeDialogKey(quint16 key);

    QString caption_;
    int left_ = 0;
    int top_ = 0;
    int clientWidth_ = 640;
    int clientHeight_ = 480;
    TFormPosition position_ = TFormPosition::DefaultPosOnly;
    TFmxFormBorderStyle borderStyle_ = TFmxFormBorderStyle::Sizeable;
    TWindowState windowState_ = TWindowState::wsNormal;
    TFormStyle formStyle_ = TFormStyle::Normal;
    std::unique_ptr<TBrush> fill_;
    std::unique_ptr<TBounds> padding_;
    std::unique_ptr<TTouchManager> touch_;
    TStyleBook *styleBook_ = nullptr;
    // Plain objects: compared while a control is being destroyed.
    QPointer<QObject> focused_;
    QPointer<QObject> activeControl_;
    bool visible_ = false;
    bool placed_ = false;
    bool closing_ = false;
    // Release was called: the form waits for the event loop to free it.
    bool released_ = false;
    bool destroyFired_ = false;
    int modalResult_ = 0;
    QEventLoop *modalLoop_ = nullptr;
    QPointer<TFormWindow> window_;
};

class TCustomForm : public TCommonCustomForm {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TCustomForm(toolkit::TComponent *AOwner = nullptr);
};

class TForm : public TCustomForm {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TForm(toolkit::TComponent *AOwner = nullptr);
};

// The form an object is on; nullptr when none.
TCommonCustomForm *ParentFormOf(const TFmxObject *object);

} // namespace toolkit
