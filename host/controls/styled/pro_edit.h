#pragma once
// The styled input controls: TMvProEdit (typed edit with numeric reading
// and position setters), TMvProSearchEdit (an edit with a square search
// icon at its right end) and TMvProDateEdit.

#include "host/controls/integer_position.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_settings.h"
#include "platform/settings.h"

#include <QPointer>

namespace host::controls {

// The media server the default icons of the search edit come from
// ("https://host"); empty: the icons are not fetched.
inline constexpr platform::SettingKey kMediaServerURL{"web/media_url", ""};
inline const QString kSearchIconPath = QStringLiteral("/Dic18/84B1D693-9883-43AE-9E0D-8D1DA50EED77.jpg");
inline const QString kBarcodeIconPath = QStringLiteral("/Dic18/B5F81C7E-79C9-4A96-80F4-60B3B5BBD8DA.jpg");

class TMvProEdit : public TSkinFMXEdit {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TTypeOfField MvTypeOfField READ MvTypeOfField WRITE SetMvTypeOfField)
    Q_PROPERTY(host::controls::TSkinFMXButton *MvGuideButton READ MvGuideButton WRITE SetMvGuideButton)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(toolkit::TTextSettings *mvTextSettings READ mvTextSettings)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)

public:
    Q_INVOKABLE explicit TMvProEdit(toolkit::TComponent *AOwner = nullptr);
    ~TMvProEdit() override;

    TTypeOfField MvTypeOfField() const { return typeOfField_; }
    // taFloat takes digits and both decimal marks, taInteger digits;
    // taString and taDate take everything; other kinds change nothing but
    // the stored kind.
    void SetMvTypeOfField(TTypeOfField value);
    TSkinFMXButton *MvGuideButton() const { return guideButton_.data(); }
    void SetMvGuideButton(TSkinFMXButton *value) { guideButton_ = value; }
    int Left() const { return position_.left(); }
    int Top() const { return position_.top(); }
    Q_INVOKABLE void SetLeft(int Value) { position_.setLeft(Value); }
    Q_INVOKABLE void SetTop(int Value) { position_.setTop(Value); }
    Q_INVOKABLE void mvSetPosition(int PosLeft, int PosTop) { position_.set(PosLeft, PosTop); }
    toolkit::TTextSettings *mvTextSettings() const { return textSettings_.get(); }
    TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(TMVProSettings *value) { settings_.set(value); }

    // Text, then background.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);
    // Font colour and style into the skin's text.
    Q_INVOKABLE void SetmvTextSettings(toolkit::TTextSettings *ATextSettings);
    Q_INVOKABLE bool IsNull() const;
    // Never raises: unreadable text is 0.
    Q_INVOKABLE double GetAsFloat() const;

    int MvTagInt = 0;
    QString MvTagStr;

private:
    TTypeOfField typeOfField_ = taString;
    QPointer<TSkinFMXButton> guideButton_;
    TIntegerPosition position_{*this};
    std::unique_ptr<toolkit::TTextSettings> textSettings_;
    TProSettingsSlot settings_{this};
};

class TMvProSearchEdit : public TMvProEdit {
    Q_OBJECT
    Q_PROPERTY(bool mvBarcodeReader READ mvBarcodeReader WRITE SetmvBarcodeReader)
    Q_PROPERTY(host::controls::TMvProImage *SearchIcon MEMBER SearchIcon)
    Q_PROPERTY(QObject *TargetListView MEMBER TargetListView)

public:
    Q_INVOKABLE explicit TMvProSearchEdit(toolkit::TComponent *AOwner = nullptr);

    bool mvBarcodeReader() const { return barcodeReader_; }
    // True shows the barcode icon; false only stores the flag.
    void SetmvBarcodeReader(bool value);

    // Owned by the edit and placed in it.
    QPointer<TMvProImage> SearchIcon;
    // The list the form's search filters; the edit itself never reads it.
    QPointer<QObject> TargetListView;

protected:
    void Resize() override;
    QWidget *createView() override;

private:
    // Typed text stops short of the icon.
    void keepTextClearOfIcon();

    bool barcodeReader_ = false;
};

class TMvProDateEdit : public TSkinFMXDateEdit {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString DateStr READ GetDateStr STORED false)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)

public:
    Q_INVOKABLE explicit TMvProDateEdit(toolkit::TComponent *AOwner = nullptr);

    // The date in the global date and time format.
    Q_INVOKABLE QString GetDateStr() const;
    TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(TMVProSettings *value) { settings_.set(value); }
    // Text (into its own text settings too), then background.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);

    int MvTagInt = 0;
    QString MvTagStr;

private:
    TProSettingsSlot settings_{this};
};

// The address of an icon on the media server; empty when no server is set.
QString MediaIconURL(const QString &path);

} // namespace host::controls
