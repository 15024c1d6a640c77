#pragma once
// What scripts draw on a control that draws nothing itself: a picture of the
// control's size laid over its view, drawn through the picture's canvas
// between BeginScene and EndScene and shown on top of the control when the
// outermost scene ends. It goes with the control.

#include <QWidget>

namespace toolkit {
class TBitmap;
class TCanvas;
class TControl;
}

namespace host {

class TControlOverlay : public QWidget {
    Q_OBJECT

public:
    // The control's overlay, made on first use.
    static TControlOverlay &of(toolkit::TControl &control);
    ~TControlOverlay() override;

    toolkit::TBitmap &picture() const { return *picture_; }
    toolkit::TCanvas *canvas() const;
    // Opens a scene on a picture of the control's current size (what was
    // drawn stays where it was); false when the control has no area.
    bool beginScene();
    // Ends the scene and, when it was the outermost, shows the picture.
    void endScene();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit TControlOverlay(toolkit::TControl &control);
    void fitToControl();

    toolkit::TControl &control_;
    toolkit::TBitmap *picture_;
    int scenes_ = 0;
};

} // namespace host
