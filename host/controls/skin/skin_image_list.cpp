/*
 * Keeps an owned list of bitmap copies, plus a viewer control that paints one of them. Every
 * change to the list goes through changed(), which emits picturesChanged for viewers and fires
 * OnChange for scripts. SetImageList connects the viewer to that signal so it repaints.
 * skinPicture then returns the chosen bitmap's image, or a null image when there is no list or the
 * index falls outside it.
 */
#include "host/controls/skin/skin_image_list.h"

#include "toolkit/errors.h"

namespace host::controls {

TSkinImageList::TSkinImageList(toolkit::TComponent *AOwner) : TComponent(AOwner) {}

TSkinImageList::~TSkinImageList() = default;

int TSkinImageList::Add(toolkit::TBitmap *ABitmap)
{
    auto picture = std::make_unique<toolkit::TBitmap>();
    // A null bitmap still appends an empty picture, so the returned index is always the new last
    // slot.
    if (ABitmap)
        picture->Assign(ABitmap);
    pictures_.push_back(std::move(picture));
    changed();
    return Count() - 1;
}

int TSkinImageList::AddFromFile(const QString &AFileName)
{
    auto picture = std::make_unique<toolkit::TBitmap>();
    picture->LoadFromFile(AFileName);
    pictures_.push_back(std::move(picture));
    changed();
    return Count() - 1;
}

void TSkinImageList::Delete(int Index)
{
    Picture(Index);  // checks the index
    // Picture has already thrown EListError for a bad index, so the list and its listeners are
    // untouched in that case.
    pictures_.erase(pictures_.begin() + Index);
    changed();
}

void TSkinImageList::Clear()
{
    pictures_.clear();
    changed();
}

toolkit::TBitmap *TSkinImageList::Picture(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw toolkit::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return pictures_[std::size_t(Index)].get();
}

void TSkinImageList::changed()
{
    Q_EMIT picturesChanged();
    (void)OnChange.fire(this);
}

TSkinFMXImageListViewer::TSkinFMXImageListViewer(toolkit::TComponent *AOwner) : TSkinFMXControl(AOwner)
{
    SetBounds(0, 0, 200, 150);
    SelfOwnMaterial()->DrawPicParam()->SetIsAutoFit(true);
    SelfOwnMaterial()->DrawPicParam()->SetPictureHorzAlign(TSkinAlign::skaCenter);
    SelfOwnMaterial()->DrawPicParam()->SetPictureVertAlign(TSkinAlign::skaCenter);
}

void TSkinFMXImageListViewer::SetImageList(TSkinImageList *value)
{
    if (imageList_ == value)
        return;
    // Only this viewer's connections to the old list are dropped. Since imageList_ is a QPointer,
    // a list freed elsewhere reads as null here.
    if (imageList_)
        QObject::disconnect(imageList_, nullptr, this, nullptr);
    imageList_ = value;
    if (value)
        QObject::connect(value, &TSkinImageList::picturesChanged, this, [this] { Repaint(); });
    Repaint();
}

void TSkinFMXImageListViewer::SetItemIndex(int value)
{
    // Any negative value becomes -1. An index past the end is kept as given, and skinPicture then
    // draws nothing until the list grows.
    itemIndex_ = value < 0 ? -1 : value;
    Repaint();
}

QImage TSkinFMXImageListViewer::skinPicture() const
{
    if (!imageList_ || itemIndex_ < 0 || itemIndex_ >= imageList_->Count())
        return QImage();
    return imageList_->Picture(itemIndex_)->image();
}

} // namespace host::controls

