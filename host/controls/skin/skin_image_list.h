#pragma once
// A list of pictures (TSkinImageList) and a control that shows one of them
// (TSkinFMXImageListViewer), placed by its material's picture parameters.

#include "host/controls/skin/skin_controls.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace host::controls {

class TSkinImageList : public toolkit::TComponent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count STORED false)

public:
    Q_INVOKABLE explicit TSkinImageList(toolkit::TComponent *AOwner = nullptr);
    ~TSkinImageList() override;

    int Count() const { return int(pictures_.size()); }
    // A copy of the picture goes to the end of the list; its index.
    Q_INVOKABLE int Add(toolkit::TBitmap *ABitmap);
    // Raises as TBitmap.LoadFromFile does.
    Q_INVOKABLE int AddFromFile(const QString &AFileName);
    Q_INVOKABLE void Delete(int Index);
    Q_INVOKABLE void Clear();
    // Raises EListError "List index out of bounds (%d)".
    Q_INVOKABLE toolkit::TBitmap *Picture(int Index) const;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnChange{this, "OnChange"};

Q_SIGNALS:
    // For viewers; scripts hear OnChange.
    void picturesChanged();

private:
    void changed();

    std::vector<std::unique_ptr<toolkit::TBitmap>> pictures_;
};

class TSkinFMXImageListViewer : public TSkinFMXControl {
    Q_OBJECT
    Q_PROPERTY(host::controls::TSkinImageList *ImageList READ ImageList WRITE SetImageList)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    Q_INVOKABLE explicit TSkinFMXImageListViewer(toolkit::TComponent *AOwner = nullptr);

    TSkinImageList *ImageList() const { return imageList_.data(); }
    void SetImageList(TSkinImageList *value);
    // -1: nothing shown; kept within the list when shown.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);

protected:
    QImage skinPicture() const override;

private:
    QPointer<TSkinImageList> imageList_;
    int itemIndex_ = 0;
};

} // namespace host::controls
