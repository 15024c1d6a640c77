#pragma once
// Things that are on or off: TCheckBox, TRadioButton (one of a group name
// within its form) and TSwitch. A change of IsChecked, by the user or a
// script, fires OnChange (OnSwitch for the switch).

#include "toolkit/controls/styled_control.h"

class QAbstractButton;

namespace toolkit {

class TCheckBox : public TTextControl {
    Q_OBJECT
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)

public:
    Q_INVOKABLE explicit TCheckBox(toolkit::TComponent *AOwner = nullptr);
    bool IsChecked() const { return checked_; }
    virtual void SetIsChecked(bool value);

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

protected:
    QWidget *createView() override;
    virtual QAbstractButton *createButton();
    // The user clicked the view, which shows `checked` now.
    virtual void userClicked(bool checked);
    bool viewRaisesClicks() const override { return true; }
    void TextChanged() override;
    void textLookChanged() override;
    QAbstractButton *button() const;

private:
    bool checked_ = false;
};

class TRadioButton : public TCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString GroupName READ GroupName WRITE SetGroupName)

public:
    Q_INVOKABLE explicit TRadioButton(toolkit::TComponent *AOwner = nullptr);
    QString GroupName() const { return groupName_; }
    void SetGroupName(const QString &value) { groupName_ = value; }
    // Checking one unchecks the others of its group.
    void SetIsChecked(bool value) override;

protected:
    QAbstractButton *createButton() override;
    void userClicked(bool checked) override;

private:
    QString groupName_;
};

class TSwitch : public TPresentedControl {
    Q_OBJECT
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)

public:
    Q_INVOKABLE explicit TSwitch(toolkit::TComponent *AOwner = nullptr);
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool value);
    // A click turns it over.
    void Click() override;
    void paintContent(QPainter &painter) override;

    TEventSlot<TNotifyEvent> OnSwitch{this, "OnSwitch"};

private:
    bool checked_ = false;
};

} // namespace toolkit
