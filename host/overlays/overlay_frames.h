#pragma once
// The two overlay frames a record form shows after a step: a dark veil over
// the whole form with a message and a short sprite animation, confirming
// success or reporting failure. Their parts come from their form texts
// (overlay_frame_successful.form, overlay_frame_failed.form): the message in
// white under the disc, readable on the dark curtain whatever the form below
// shows. Once the animation has run, the frame waits (1000 ms after success,
// 1500 ms after failure; the failure frame also clears its message) and
// hides. The wait is a delayed call with the frame as its context, so the
// form stays responsive and a frame freed meanwhile is simply not touched.

#include "host/ui/screen_icons.h"
#include "toolkit/controls/layout.h"

#include <QPointer>

namespace toolkit {
class TBitmapListAnimation;
class TRectangle;
} // namespace toolkit

namespace host {

namespace controls {
class TSkinFMXLabel;
}

// What the two frames share; the frames give their parts their own names.
class TMorvaneOverlayFrame : public toolkit::TLayout {
    Q_OBJECT

public:
    // Shows the frame and starts its animation.
    Q_INVOKABLE void FrDisplay();
    // The animation has run: the frame hides after its wait.
    Q_INVOKABLE void AnimationFinish(QObject *Sender = nullptr);
    QString Message() const;
    void SetMessage(const QString &text);
    toolkit::TBitmapListAnimation *Animation() const { return animation_; }

protected:
    struct Look {
        const char *formText;
        const char *label;
        const char *layout;
        const char *rectangle;
        const char *animation;
        QRgb color;
        ui::TScreenIcon symbol;
        int hideDelayMs;
        bool clearMessageOnHide;
    };
    TMorvaneOverlayFrame(toolkit::TComponent *AOwner, const Look &look);

    toolkit::TRectangle *recBody_ = nullptr;
    controls::TSkinFMXLabel *label_ = nullptr;
    toolkit::TLayout *animationLayout_ = nullptr;
    toolkit::TRectangle *animationRectangle_ = nullptr;
    toolkit::TBitmapListAnimation *animation_ = nullptr;

private:
    int hideDelayMs_;
    bool clearMessageOnHide_;
};

class TFrameMorvaneSuccessful : public TMorvaneOverlayFrame {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFrameMorvaneSuccessful(toolkit::TComponent *AOwner = nullptr);

    toolkit::TRectangle *RecBody() const { return recBody_; }
    controls::TSkinFMXLabel *LblMsgContent() const { return label_; }
    toolkit::TLayout *LytConfirmationAnimation() const { return animationLayout_; }
    toolkit::TRectangle *RecConfirmationAnimation() const { return animationRectangle_; }
    toolkit::TBitmapListAnimation *BitmapConfirmationListAnimation() const { return animation_; }
};

class TFrameMorvaneFailed : public TMorvaneOverlayFrame {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFrameMorvaneFailed(toolkit::TComponent *AOwner = nullptr);

    toolkit::TRectangle *RecBody() const { return recBody_; }
    controls::TSkinFMXLabel *LblErrorMsg() const { return label_; }
    toolkit::TLayout *LytFailingAnimation() const { return animationLayout_; }
    toolkit::TRectangle *RecFailingAnimation() const { return animationRectangle_; }
    toolkit::TBitmapListAnimation *BitmapFailingListAnimation() const { return animation_; }
};

// A frame already in the variable is freed first; the new one covers the
// form (owned by it) with the message and runs.
void ShowSuccessfulFrame(toolkit::TComponent *AOwner, QPointer<TFrameMorvaneSuccessful> &Frame, const QString &Msg);
void ShowFailedFrame(toolkit::TComponent *AOwner, QPointer<TFrameMorvaneFailed> &Frame, const QString &Msg);

} // namespace host
