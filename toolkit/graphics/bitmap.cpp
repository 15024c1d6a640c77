/*
 * Implements in-memory bitmaps, their file, stream and form-text persistence, and collections of
 * them by scale. Each picture replacement goes through setImage. setImage ends open canvas scenes,
 * converts to premultiplied ARGB and then notifies the owner through the onChange callback given
 * at construction. Clear and imagePainted notify directly. TBitmapItem owns one bitmap whose
 * changes mark the item changed, and TMultiResBitmap finds items by scale with a small tolerance.
 */
#include "toolkit/graphics/bitmap.h"

#include "toolkit/data/stream.h"
#include "toolkit/errors.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/streaming/filer.h"

#include "rtl/bounded_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace toolkit {

namespace {

// A picture file larger than this is no picture a form shows.
constexpr qint64 kMaxPictureFileBytes = 256 * 1024 * 1024;

// Every stored picture is converted to this one format, so canvas painting and pixel reads see the
// same layout.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Paths from scripts use the platform's "\" as separator.
QString localPath(const QString &path)
{
    // Replaces each backslash with a slash; for example, "pics\a.png" becomes "pics/a.png".
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

} // namespace

// ---- TBitmap --------------------------------------------------------------------------------------

TBitmap::TBitmap() = default;

// Negative sizes are clamped to zero by SetSize, which leaves the bitmap empty.
TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

TBitmap::TBitmap(TPersistent *whole, std::function<void()> onChange) : onChange_(std::move(onChange))
{
    setPartOf(whole);
}

TBitmap::~TBitmap() = default;

TCanvas *TBitmap::Canvas()
{
    // The canvas is created lazily on first request and kept for the bitmap's lifetime.
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(this);
    return canvas_.get();
}

void TBitmap::bitmapChanged()
{
    if (onChange_)
        onChange_();
}

void TBitmap::setImage(const QImage &image)
{
    if (canvas_)
        canvas_->endAllScenes();
    // A null image stays null instead of being converted, so IsEmpty reports it.
    image_ = image.isNull() ? QImage() : image.convertToFormat(kFormat);
    bitmapChanged();
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    // Negatives clamp to zero. An unchanged size returns early, without a change notification.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == Width() && AHeight == Height())
        return;
    // Either side being zero drops the whole picture; for example, SetSize(0,5) makes IsEmpty
    // true.
    if (AWidth == 0 || AHeight == 0) {
        setImage(QImage());
        return;
    }
    // The old picture is painted at the origin of a transparent image: growing adds transparent
    // pixels on the right and bottom, and shrinking crops. For example, a 10x10 lime bitmap
    // resized to 20x5 is lime at (5,2) and transparent at (15,2).
    QImage resized(AWidth, AHeight, kFormat);
    resized.fill(Qt::transparent);
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    setImage(resized);
}

void TBitmap::Resize(int AWidth, int AHeight)
{
    // An empty bitmap has nothing to scale, so this gives a transparent picture of that size.
    if (image_.isNull()) {
        SetSize(AWidth, AHeight);
        return;
    }
    if (AWidth <= 0 || AHeight <= 0) {
        setImage(QImage());
        return;
    }
    // Stretches to the exact size, ignoring the aspect ratio.
    setImage(image_.scaled(AWidth, AHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TBitmap::Clear(quint32 AColor)
{
    // Clearing an empty bitmap does nothing and sends no notification.
    if (image_.isNull())
        return;
    image_.fill(ToQColor(AColor));
    bitmapChanged();
}

bool TBitmap::loadFromData(const QByteArray &data)
{
    QImage image;
    // Empty bytes are rejected before decoding. On any failure setImage is not reached, so the
    // current picture is left unchanged.
    if (data.isEmpty() || !image.loadFromData(data))
        return false;
    setImage(image);
    return true;
}

void TBitmap::LoadFromFile(const QString &AFileName)
{
    // Regular files only: a device or a FIFO under the name would hold the
    // program.
    const rtl::BoundedRead file = rtl::ReadBoundedFile(localPath(AFileName), kMaxPictureFileBytes);
    // The message carries the reason reported by the bounded read.
    if (!file.ok())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.problem));
    if (!loadFromData(file.bytes))
        throw EBitmapLoadingFailed(QStringLiteral("Loading bitmap failed (%1)").arg(AFileName));
}

void TBitmap::SaveToFile(const QString &AFileName)
{
    const QString path = localPath(AFileName);
    // The format comes from the lower-cased suffix. A suffix Qt cannot write, or none, gives PNG,
    // so "a.xyz" is written as PNG bytes.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    QFile file(path);
    // Truncate replaces an existing file. An open failure, such as a missing folder, raises
    // EFCreateError.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
    QImageWriter writer(&file, format);
    if (!writer.write(image_))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, writer.errorString()));
}

void TBitmap::LoadFromStream(TStream *Stream)
{
    if (!Stream)
        throw EInvalidOperation(QStringLiteral("LoadFromStream needs a stream"));
    // Decodes everything from the stream's position to its end.
    if (!loadFromData(Stream->readToEnd()))
        throw EBitmapLoadingFailed(QStringLiteral("Loading bitmap failed"));
}

// Encodes the picture as PNG into an in-memory buffer; SaveToStream and form texts both use it.
QByteArray TBitmap::toPng() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image_.save(&buffer, "PNG");
    return bytes;
}

void TBitmap::SaveToStream(TStream *Stream)
{
    if (!Stream)
        throw EInvalidOperation(QStringLiteral("SaveToStream needs a stream"));
    Stream->writeAll(toPng());
}

TBitmap *TBitmap::CreateThumbnail(int AWidth, int AHeight)
{
    // Held by unique_ptr until return, then released to the caller. An empty source or a
    // non-positive size gives an empty bitmap, never nullptr.
    auto thumbnail = std::make_unique<TBitmap>();
    // KeepAspectRatio fits inside the box; for example, a 20x5 picture into 8x8 gives 8x2.
    if (!image_.isNull() && AWidth > 0 && AHeight > 0)
        thumbnail->setImage(image_.scaled(AWidth, AHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return thumbnail.release();
}

quint32 TBitmap::Pixel(int X, int Y) const
{
    // Out-of-range coordinates, and any coordinate on an empty bitmap, give claNull.
    if (!image_.valid(X, Y))
        return claNull;
    // pixelColor undoes the premultiplication, so the result is plain ARGB.
    return FromQColor(image_.pixelColor(X, Y));
}

void TBitmap::Assign(TPersistent *Source)
{
    // Copying through setImage notifies this bitmap's owner. Sources of other types go to the base
    // class.
    if (auto *other = qobject_cast<TBitmap *>(Source)) {
        setImage(other->image_);
        return;
    }
    TPersistent::Assign(Source);
}

void TBitmap::DefineProperties(TFiler &filer)
{
    // Stored as binary property "PNG"; the last argument writes it only when the picture is not
    // empty. Bytes that do not decode raise EBitmapLoadingFailed.
    filer.DefineBinaryProperty(
        QStringLiteral("PNG"), [this] { return toPng(); },
        [this](const QByteArray &data) {
            if (!loadFromData(data))
                throw EBitmapLoadingFailed(QStringLiteral("Loading bitmap failed"));
        },
        !image_.isNull());
}

// ---- TBitmapItem and TMultiResBitmap -------------------------------------------------------------------

TBitmapItem::TBitmapItem(TCollection *Collection) : TCollectionItem(Collection)
{
    // Any change to the bitmap marks this item changed.
    bitmap_ = std::make_unique<TBitmap>(this, [this] { Changed(); });
}

TBitmapItem::~TBitmapItem() = default;

void TBitmapItem::SetScale(float value)
{
    // Non-positive scales are ignored, and so is an unchanged scale.
    if (value <= 0 || value == scale_)
        return;
    scale_ = value;
    Changed();
}

void TBitmapItem::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TBitmapItem *>(Source)) {
        // The scale is copied without Changed(); the bitmap's Assign goes through setImage, whose
        // callback calls Changed().
        scale_ = other->scale_;
        bitmap_->Assign(other->bitmap_.get());
        return;
    }
    TCollectionItem::Assign(Source);
}

// The item is persisted as its bitmap's PNG bytes only.
void TBitmapItem::DefineProperties(TFiler &filer) { bitmap_->DefineProperties(filer); }

TMultiResBitmap::TMultiResBitmap(TPersistent *whole, std::function<void()> onChange)
    : TCollection(TBitmapItem::staticMetaObject, whole, std::move(onChange))
{
}

TBitmapItem *TMultiResBitmap::ItemByScale(float AScale) const
{
    for (int i = 0; i < Count(); ++i) {
        auto *item = static_cast<TBitmapItem *>(Items(i));
        // A tolerance of 1e-4 lets float scales read from text still match.
        if (std::abs(item->Scale() - AScale) < 1e-4f)
            return item;
    }
    return nullptr;
}

TBitmapItem *TMultiResBitmap::Add(float AScale)
{
    // A scale already present returns its item, so Add(1) twice gives the same item and adds
    // nothing.
    if (TBitmapItem *existing = ItemByScale(AScale))
        return existing;
    auto *item = static_cast<TBitmapItem *>(TCollection::Add());
    item->SetScale(AScale);
    return item;
}

TBitmap *TMultiResBitmap::bitmapForScale(float scale) const
{
    TBitmapItem *best = nullptr;
    for (int i = 0; i < Count(); ++i) {
        auto *item = static_cast<TBitmapItem *>(Items(i));
        // Keeps the item with the smallest distance; on a tie the earlier item stays because the
        // test is strict. With items at 1 and 2, scale 1.8 gives distances 0.8 and 0.2, so item 2
        // wins.
        if (!best || std::abs(item->Scale() - scale) < std::abs(best->Scale() - scale))
            best = item;
    }
    return best ? best->Bitmap() : nullptr;
}

} // namespace toolkit
