#pragma once
// Containers without a look of their own: TLayout, and TScaledLayout, which
// shows its children scaled from the size it was designed at to the size it
// has.

#include "toolkit/control.h"

namespace toolkit {

class TLayout : public TControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TLayout(toolkit::TComponent *AOwner = nullptr);
};

class TScaledLayout : public TLayout {
    Q_OBJECT
    Q_PROPERTY(float OriginalWidth READ OriginalWidth WRITE SetOriginalWidth)
    Q_PROPERTY(float OriginalHeight READ OriginalHeight WRITE SetOriginalHeight)

public:
    Q_INVOKABLE explicit TScaledLayout(toolkit::TComponent *AOwner = nullptr);

    float OriginalWidth() const { return originalWidth_; }
    void SetOriginalWidth(float value);
    float OriginalHeight() const { return originalHeight_; }
    void SetOriginalHeight(float value);
    // Children keep their designed geometry; their views are scaled.
    QRectF childViewRect(const TControl *child) const override;

protected:
    // Children align against the designed size.
    QSizeF alignSize() const override { return QSizeF(originalWidth_, originalHeight_); }
    void Resize() override;

private:
    void rescaleChildren();

    float originalWidth_ = 50;
    float originalHeight_ = 50;
};

} // namespace toolkit
