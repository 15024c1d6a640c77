#pragma once
// Skinned text entry: TSkinFMXEdit (an edit whose background, border,
// corners and text take the look of its material, with a filter of the
// characters it takes) and TSkinFMXDateEdit (a date picked from a calendar,
// skinned the same way).

#include "host/controls/skin/skin_material.h"
#include "rtl/date_time.h"
#include "rtl/format_settings.h"
#include "toolkit/controls/edit.h"

#include <memory>

class QDateEdit;

namespace host::controls {

class TSkinFMXEdit : public toolkit::TEdit {
    Q_OBJECT
    Q_PROPERTY(host::controls::TSkinMaterial *SelfOwnMaterial READ SelfOwnMaterial)
    Q_PROPERTY(QString FilterChar READ FilterChar WRITE SetFilterChar)

public:
    Q_INVOKABLE explicit TSkinFMXEdit(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXEdit() override;

    TSkinMaterial *SelfOwnMaterial() const { return material_.get(); }
    QString FilterChar() const { return filterChar_; }
    void SetFilterChar(const QString &value);

    void StyleThemeChanged() override;

protected:
    QWidget *createView() override;
    void ParentChanged() override;

private:
    void applySkin();

    std::unique_ptr<TSkinMaterial> material_;
    QString filterChar_;
};

class TSkinFMXDateEdit : public toolkit::TPresentedControl, public toolkit::TTextLook {
    Q_OBJECT
    Q_PROPERTY(host::controls::TSkinMaterial *SelfOwnMaterial READ SelfOwnMaterial)
    Q_PROPERTY(double Date READ Date WRITE SetDate)
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)

public:
    Q_INVOKABLE explicit TSkinFMXDateEdit(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXDateEdit() override;

    TSkinMaterial *SelfOwnMaterial() const { return material_.get(); }
    // The day as a date serial (days since 30 December 1899), today at
    // first.
    rtl::DateTime Date() const { return date_; }
    void SetDate(rtl::DateTime value);

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnChange{this, "OnChange"};

    void StyleThemeChanged() override { applySkin(); }

protected:
    QWidget *createView() override;
    void ParentChanged() override;

private:
    QDateEdit *dateEdit() const;
    void applySkin();

    std::unique_ptr<TSkinMaterial> material_;
    rtl::DateTime date_ = 0;
};

// The short date format of the settings as a Qt display format, so the
// date edit shows days as DateToStr writes them.
QString QtDateDisplayFormat(const rtl::FormatSettings &settings = rtl::defaultFormatSettings());

} // namespace host::controls
