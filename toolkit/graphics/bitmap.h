#pragma once
// TBitmap: a picture in memory (premultiplied ARGB) with a canvas to draw
// on, loaded from and saved to files and streams; form texts carry it as
// PNG bytes. TMultiResBitmap: the pictures of one image for several scales.

#include "toolkit/collection.h"
#include "toolkit/graphics/alpha_color.h"

#include <QImage>

#include <functional>
#include <memory>

namespace toolkit {

class TCanvas;
class TStream;

class TBitmap : public TPersistent {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/graphics/canvas.h")
    Q_MOC_INCLUDE("toolkit/data/stream.h")
    Q_PROPERTY(int Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight STORED false)
    Q_PROPERTY(bool IsEmpty READ IsEmpty STORED false)
    Q_PROPERTY(toolkit::TCanvas *Canvas READ Canvas STORED false)

public:
    Q_INVOKABLE TBitmap();
    Q_INVOKABLE TBitmap(int AWidth, int AHeight);
    // A bitmap that is a part of `whole` (a brush's, an image's).
    explicit TBitmap(TPersistent *whole, std::function<void()> onChange);
    ~TBitmap() override;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    bool IsEmpty() const { return image_.isNull(); }
    TCanvas *Canvas();

    // Keeps the picture's top-left part; new pixels are transparent.
    Q_INVOKABLE void SetSize(int AWidth, int AHeight);
    // Scales the picture to the new size.
    Q_INVOKABLE void Resize(int AWidth, int AHeight);
    Q_INVOKABLE void Clear(quint32 AColor);
    // Raises EFOpenError when the file cannot be read and EBitmapLoadingFailed
    // when it holds no picture. "\" in script paths is the separator.
    Q_INVOKABLE void LoadFromFile(const QString &AFileName);
    // The format follows the extension (PNG when it names none Qt writes);
    // raises EFCreateError when the file cannot be written.
    Q_INVOKABLE void SaveToFile(const QString &AFileName);
    Q_INVOKABLE void LoadFromStream(toolkit::TStream *Stream);
    // Writes PNG.
    Q_INVOKABLE void SaveToStream(toolkit::TStream *Stream);
    // A new bitmap of the picture fitted into AWidth x AHeight keeping its
    // aspect ratio; the caller frees it.
    Q_INVOKABLE toolkit::TBitmap *CreateThumbnail(int AWidth, int AHeight);
    Q_INVOKABLE quint32 Pixel(int X, int Y) const;
    void Assign(TPersistent *Source) override;
    void DefineProperties(TFiler &filer) override;

    const QImage &image() const { return image_; }
    void setImage(const QImage &image);
    QByteArray toPng() const;
    // Replaces the picture with decoded bytes; false when they hold none.
    bool loadFromData(const QByteArray &data);
    // The canvas painted into the picture.
    void imagePainted() { bitmapChanged(); }
    QImage &mutableImage() { return image_; }

private:
    void bitmapChanged();

    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
    std::function<void()> onChange_;
};

class TBitmapItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(float Scale READ Scale WRITE SetScale)
    // Written as the item's PNG.
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap STORED false)
    Q_PROPERTY(int Width READ Width STORED false)
    Q_PROPERTY(int Height READ Height STORED false)

public:
    Q_INVOKABLE explicit TBitmapItem(toolkit::TCollection *Collection = nullptr);
    ~TBitmapItem() override;
    float Scale() const { return scale_; }
    void SetScale(float value);
    TBitmap *Bitmap() const { return bitmap_.get(); }
    int Width() const { return bitmap_->Width(); }
    int Height() const { return bitmap_->Height(); }
    void Assign(TPersistent *Source) override;
    void DefineProperties(TFiler &filer) override;

private:
    float scale_ = 1;
    std::unique_ptr<TBitmap> bitmap_;
};

class TMultiResBitmap : public TCollection {
    Q_OBJECT

public:
    explicit TMultiResBitmap(TPersistent *whole = nullptr, std::function<void()> onChange = {});
    using TCollection::Add;
    // The item of that scale; nullptr when there is none.
    Q_INVOKABLE toolkit::TBitmapItem *ItemByScale(float AScale) const;
    // The item of that scale, added when missing.
    Q_INVOKABLE toolkit::TBitmapItem *Add(float AScale);
    // The picture for scale 1, else the item nearest to it; nullptr when
    // the collection is empty.
    TBitmap *bitmapForScale(float scale) const;
};

} // namespace toolkit
