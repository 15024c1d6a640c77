#pragma once
// Buttons. A click (mouse or keyboard) fires OnClick, then hands the
// button's ModalResult to its form; a Default button takes Return and a
// Cancel button Escape from the form; StaysPressed makes it a toggle.

#include "toolkit/controls/styled_control.h"

class QAbstractButton;

namespace toolkit {

class TCustomButton : public TTextControl {
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(bool StaysPressed READ StaysPressed WRITE SetStaysPressed)
    Q_PROPERTY(bool IsPressed READ IsPressed WRITE SetIsPressed)

public:
    Q_INVOKABLE explicit TCustomButton(toolkit::TComponent *AOwner = nullptr);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    bool StaysPressed() const { return staysPressed_; }
    void SetStaysPressed(bool value);
    bool IsPressed() const { return isPressed_; }
    void SetIsPressed(bool value);

    void Click() override;
    bool DialogKey(quint16 key) override;

protected:
    QWidget *createView() override;
    bool viewRaisesClicks() const override { return true; }
    void TextChanged() override;
    void textLookChanged() override;
    QAbstractButton *button() const;
    // The view's own kind of button.
    virtual QAbstractButton *createButton();

private:
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
    bool staysPressed_ = false;
    bool isPressed_ = false;
};

class TButton : public TCustomButton {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TButton(toolkit::TComponent *AOwner = nullptr);
};

// A flat button; pressed speed buttons of one group release the others.
class TSpeedButton : public TCustomButton {
    Q_OBJECT
    Q_PROPERTY(QString GroupName READ GroupName WRITE SetGroupName)

public:
    Q_INVOKABLE explicit TSpeedButton(toolkit::TComponent *AOwner = nullptr);
    QString GroupName() const { return groupName_; }
    void SetGroupName(const QString &value) { groupName_ = value; }

protected:
    QAbstractButton *createButton() override;

private:
    QString groupName_;
};

} // namespace toolkit
