#pragma once
// TmvGameForm: a script form made for small games. It keeps the state of the
// arrow and space keys for polling, plays registered sounds (only while
// SoundIsActive), downloads game assets into the project's files folder and
// shows sprite-sheet animations at a point and an angle, each in a
// rectangle of its own that the template animation is copied into.

#include "host/forms/basis/basis_form.h"

#include <memory>

namespace toolkit {
class TBitmapListAnimation;
class TMemo;
class TRectangle;
class TStringList;
} // namespace toolkit

namespace host {

namespace game {
class TAudioManager;
}

class TmvGameForm : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/controls/bitmap_list_animation.h")
    Q_MOC_INCLUDE("toolkit/controls/shapes.h")
    Q_MOC_INCLUDE("toolkit/controls/memo.h")
    Q_MOC_INCLUDE("toolkit/data/string_list.h")
    Q_PROPERTY(bool FIsVKLeftPressing MEMBER FIsVKLeftPressing)
    Q_PROPERTY(bool FIsVKRightPressing MEMBER FIsVKRightPressing)
    Q_PROPERTY(bool FIsVKSpacePressing MEMBER FIsVKSpacePressing)
    Q_PROPERTY(bool FIsVKUpPressing MEMBER FIsVKUpPressing)
    Q_PROPERTY(bool FIsVKDownPressing MEMBER FIsVKDownPressing)
    Q_PROPERTY(bool SoundIsActive MEMBER SoundIsActive)
    Q_PROPERTY(int AnimationWidth MEMBER AnimationWidth)
    Q_PROPERTY(int AnimationHeight MEMBER AnimationHeight)
    Q_PROPERTY(toolkit::TRectangle *mvAnimate READ animateRectangle)
    Q_PROPERTY(toolkit::TBitmapListAnimation *mvAnimateBitmap READ ActiveAnimation)
    Q_PROPERTY(toolkit::TMemo *MemBufferA READ memBufferA)
    Q_PROPERTY(toolkit::TMemo *MemImage READ memImage)

public:
    Q_INVOKABLE explicit TmvGameForm(toolkit::TComponent *AOwner = nullptr);
    ~TmvGameForm() override;

    Q_INVOKABLE void AddGameAssetFromUrl(const QString &AssetFilenameURL);
    // The file in the project's files folder, registered when it exists;
    // -1 otherwise.
    Q_INVOKABLE int RegisterSound(const QString &SoundFilename);
    Q_INVOKABLE void PlayGameSound(int Index);
    // The last rectangle of the pool (taken out of it), else a new one
    // without owner.
    Q_INVOKABLE toolkit::TRectangle *GetPoolObj(toolkit::TStringList *Pool);
    Q_INVOKABLE void PauseAllAnimations(bool Value);
    Q_INVOKABLE toolkit::TRectangle *CallGameAnimation(float X, float Y, float Angle);
    Q_INVOKABLE void mvAnimation(float X, float Y, float Angle, const QString &AnimationFileName);
    Q_INVOKABLE toolkit::TBitmapListAnimation *ActiveAnimation() const;
    void mvAnimateOnFinish(QObject *Sender);

    game::TAudioManager &AudioManager() const { return *audio_; }
    // The rectangles of the animations started with mvAnimation, in order.
    toolkit::TStringList &AnimationList() const { return *animationList_; }
    toolkit::TStringList &AnimationsPool() const { return *animationsPool_; }

    // Components of the form: a script may free them, and they read as nil
    // from then on.
    QPointer<toolkit::TRectangle> mvAnimate;
    QPointer<toolkit::TBitmapListAnimation> mvAnimateBitmap;
    QPointer<toolkit::TMemo> MemBufferA;
    QPointer<toolkit::TMemo> MemImage;

    bool FIsVKLeftPressing = false;
    bool FIsVKRightPressing = false;
    bool FIsVKSpacePressing = false;
    bool FIsVKUpPressing = false;
    bool FIsVKDownPressing = false;
    bool SoundIsActive = false;
    int AnimationWidth = 75;
    int AnimationHeight = 75;

private:
    toolkit::TRectangle *animateRectangle() const;
    toolkit::TMemo *memBufferA() const;
    toolkit::TMemo *memImage() const;
    void hookKeys();
    void setKeyFlags(quint16 key, QChar keyChar, bool pressed);
    QString filesPath(const QString &name) const;

    std::unique_ptr<toolkit::TStringList> animationsPool_;
    std::unique_ptr<toolkit::TStringList> animationList_;
    std::unique_ptr<game::TAudioManager> audio_;
    // Rectangles made here without owner: freed with the form.
    std::vector<QPointer<toolkit::TRectangle>> unowned_;
};

} // namespace host
