/*
 * Builds the game form with a hidden holder rectangle for the template animation and two hidden
 * memos. It wraps the key events to keep the arrow and space flags. Sounds registered from the
 * files folder go into the form's own audio manager. mvAnimation loads a sprite sheet into the
 * template. CallGameAnimation then takes a pooled or new rectangle, copies the template animation
 * into it once, centres it on the point and starts it. When the animation ends, mvAnimateOnFinish
 * hides the rectangle.
 */
#include "host/game/game_form.h"

#include "host/app/script_held_objects.h"
#include "host/forms/named_part.h"

#include "host/controls/skin/picture_source.h"
#include "host/game/audio_manager.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "services/cloud/image_cache.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/brush.h"

#include <QDir>
#include <QFileInfo>

namespace host {

namespace {

constexpr quint16 kKeyLeft = 37;
constexpr quint16 kKeyUp = 38;
constexpr quint16 kKeyRight = 39;
constexpr quint16 kKeyDown = 40;

// The holder of the template animation: the animations it holds start
// whenever it becomes visible (their trigger "IsVisible=true").
class TAnimationHolder final : public toolkit::TRectangle {
public:
    using toolkit::TRectangle::TRectangle;

protected:
    // Runs the base handling first, then acts only when the holder turns visible. An enabled
    // animation is started; a disabled one is enabled instead.
    void VisibleChanged() override
    {
        toolkit::TRectangle::VisibleChanged();
        if (!Visible())
            return;
        for (QObject *child : children())
            if (auto *animation = qobject_cast<toolkit::TBitmapListAnimation *>(child)) {
                if (animation->Enabled())
                    animation->Start();
                else
                    animation->SetEnabled(true);
            }
    }
};

} // namespace

TmvGameForm::TmvGameForm(toolkit::TComponent *AOwner)
    : TFrmMorvaneBasisForm(AOwner), animationsPool_(std::make_unique<toolkit::TStringList>()),
      animationList_(std::make_unique<toolkit::TStringList>()), audio_(std::make_unique<game::TAudioManager>())
{
    SetCaption(QStringLiteral("Morvane Game Form"));
    mvAnimate = NamedPart<TAnimationHolder>(this, "mvAnimate");
    mvAnimate->SetParent(this);
    mvAnimate->SetVisible(false);
    mvAnimateBitmap = NamedPart<toolkit::TBitmapListAnimation>(this, "mvAnimateBitmap");
    mvAnimateBitmap->SetParent(mvAnimate);
    mvAnimateBitmap->PropertyName = QStringLiteral("Fill.Bitmap.Bitmap");
    MemBufferA = NamedPart<toolkit::TMemo>(this, "MemBufferA");
    MemBufferA->SetParent(this);
    MemBufferA->SetVisible(false);
    MemImage = NamedPart<toolkit::TMemo>(this, "MemImage");
    MemImage->SetParent(this);
    MemImage->SetVisible(false);
    hookKeys();
}

TmvGameForm::~TmvGameForm()
{
    // A QPointer reads null once its rectangle was freed elsewhere, and deleting null does
    // nothing.
    for (const QPointer<toolkit::TRectangle> &rectangle : unowned_)
        delete rectangle.data();
}

void TmvGameForm::hookKeys()
{
    // The flag changes before FormKeyDown runs, so its handling and any script reading the flags
    // already see the key held.
    OnKeyDown = toolkit::TKeyEvent(
        [this](QObject *sender, quint16 &key, QChar &keyChar, toolkit::TShiftState shift) {
            setKeyFlags(key, keyChar, true);
            FormKeyDown(sender, key, keyChar, shift);
        },
        this, QStringLiteral("FormKeyDown"));
    OnKeyUp = toolkit::TKeyEvent(
        [this](QObject *sender, quint16 &key, QChar &keyChar, toolkit::TShiftState shift) {
            setKeyFlags(key, keyChar, false);
            FormKeyUp(sender, key, keyChar, shift);
        },
        this, QStringLiteral("FormKeyUp"));
}

// Only the flag of the key in question moves; the others keep their state,
// so several keys can be held at once.
void TmvGameForm::setKeyFlags(quint16 key, QChar keyChar, bool pressed)
{
    if (key == kKeyLeft)
        FIsVKLeftPressing = pressed;
    if (key == kKeyRight)
        FIsVKRightPressing = pressed;
    if (key == kKeyUp)
        FIsVKUpPressing = pressed;
    if (key == kKeyDown)
        FIsVKDownPressing = pressed;
    // Space is recognised by its character, the arrows by their key codes.
    if (keyChar == QLatin1Char(' '))
        FIsVKSpacePressing = pressed;
}

QString TmvGameForm::filesPath(const QString &name) const
{
    return QDir(controls::ImageCachePath()).filePath(name);
}

void TmvGameForm::AddGameAssetFromUrl(const QString &AssetFilenameURL)
{
    // The file lands in the same folder that filesPath reads, so it can then be registered or
    // loaded by its name.
    services::DownloadImageFile(controls::ImageCachePath(), AssetFilenameURL);
}

int TmvGameForm::RegisterSound(const QString &SoundFilename)
{
    const QString path = filesPath(SoundFilename);
    // An empty name, or a path that is not an existing file, adds nothing and gives -1. Otherwise
    // the manager's new index is returned.
    if (SoundFilename.isEmpty() || !QFileInfo(path).isFile())
        return -1;
    return audio_->AddSound(path);
}

void TmvGameForm::PlayGameSound(int Index)
{
    // When sound is on, the manager's errors, such as a negative index, still reach the caller; an
    // index past the end plays nothing.
    if (SoundIsActive)
        audio_->PlaySound(Index);
}

toolkit::TBitmapListAnimation *TmvGameForm::ActiveAnimation() const { return mvAnimateBitmap.data(); }
toolkit::TRectangle *TmvGameForm::animateRectangle() const { return mvAnimate.data(); }
toolkit::TMemo *TmvGameForm::memBufferA() const { return MemBufferA.data(); }
toolkit::TMemo *TmvGameForm::memImage() const { return MemImage.data(); }

toolkit::TRectangle *TmvGameForm::GetPoolObj(toolkit::TStringList *Pool)
{
    // The last entry is removed even when it holds no rectangle; a new rectangle is then made.
    if (Pool && Pool->Count() > 0) {
        const int last = Pool->Count() - 1;
        auto *rectangle = qobject_cast<toolkit::TRectangle *>(Pool->Objects(last));
        Pool->Delete(last);
        if (rectangle)
            return rectangle;
    }
    // Made without owner; unowned_ tracks it so the destructor can free it.
    auto *rectangle = new toolkit::TRectangle(nullptr);
    unowned_.emplace_back(rectangle);
    return rectangle;
}

toolkit::TRectangle *TmvGameForm::CallGameAnimation(float X, float Y, float Angle)
{
    toolkit::TRectangle *rectangle = GetPoolObj(animationsPool_.get());
    rectangle->SetParent(this);
    rectangle->SetBounds(rectangle->Position()->X(), rectangle->Position()->Y(), float(AnimationWidth),
                       float(AnimationHeight));
    // An angle of 90 leaves the rectangle upright (0); an angle of 0 turns it to -90.
    rectangle->SetRotationAngle(Angle - 90);
    rectangle->Stroke()->SetKind(toolkit::TBrushKind::None);
    rectangle->Fill()->SetKind(toolkit::TBrushKind::Bitmap);
    rectangle->Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::Tile);

    // TagObject keeps the animation made for this rectangle. A pooled rectangle reuses it, with
    // the bitmap and settings copied when it was first made.
    auto *animation = qobject_cast<toolkit::TBitmapListAnimation *>(rectangle->TagObject());
    if (!animation) {
        animation = new toolkit::TBitmapListAnimation(rectangle);
        animation->SetParent(rectangle);
        toolkit::TBitmapListAnimation &model = Needed(mvAnimateBitmap, "mvAnimateBitmap");
        animation->AnimationBitmap()->Assign(model.AnimationBitmap());
        animation->SetAnimationCount(model.AnimationCount());
        animation->SetAnimationRowCount(model.AnimationRowCount());
        animation->PropertyName = model.PropertyName;
        animation->Delay = model.Delay;
        animation->Duration = model.Duration;
        animation->OnFinish = toolkit::TNotifyEvent([this](QObject *sender) { mvAnimateOnFinish(sender); }, this,
                                                    QStringLiteral("mvAnimateOnFinish"));
        rectangle->SetTagObject(animation);
    }
    if (animation->Enabled())
        animation->Start();
    else
        animation->SetEnabled(true);
    // Centres the rectangle on the point: with width 75, X = 100 gives a left edge of 62.5.
    rectangle->Position()->SetPoint({X - rectangle->Width() / 2, Y - rectangle->Height() / 2});
    rectangle->SetTag(2);
    rectangle->SetTagFloat(0);
    rectangle->SetVisible(true);
    return rectangle;
}

void TmvGameForm::mvAnimation(float X, float Y, float Angle, const QString &AnimationFileName)
{
    // The sheet is loaded into the template before any rectangle is taken, so a load error leaves
    // the pool and the list untouched.
    Needed(mvAnimateBitmap, "mvAnimateBitmap").AnimationBitmap()->LoadFromFile(filesPath(AnimationFileName));
    toolkit::TRectangle *rectangle = CallGameAnimation(X, Y, Angle);
    animationList_->AddObject(QString(), rectangle);
}

void TmvGameForm::mvAnimateOnFinish(QObject *Sender)
{
    // Hides the finished animation's rectangle; it stays in the animation list and goes back into
    // no pool.
    if (auto *animation = qobject_cast<toolkit::TBitmapListAnimation *>(Sender))
        if (auto *rectangle = qobject_cast<toolkit::TControl *>(animation->Parent()))
            rectangle->SetVisible(false);
}

void TmvGameForm::PauseAllAnimations(bool Value)
{
    // Only rectangles started with mvAnimation are in this list; a direct CallGameAnimation call's
    // rectangle is not paused.
    for (int i = 0; i < animationList_->Count(); ++i)
        if (auto *rectangle = qobject_cast<toolkit::TFmxObject *>(animationList_->Objects(i)))
            if (auto *animation = qobject_cast<toolkit::TBitmapListAnimation *>(rectangle->TagObject()))
                animation->SetPause(Value);
}

} // namespace host
