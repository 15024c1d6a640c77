#pragma once
// Edits of a number: TNumberBox and TSpinBox (the latter with buttons that
// step the value). The text shows Value (a whole number, or with
// DecimalDigits decimals when ValueType is Float); typed text becomes Value
// when editing ends, kept within Min and Max; text that is no number puts
// the last value back. Either decimal mark is read, so "1.5" and "1,5"
// both work whatever the settings say.

#include "toolkit/controls/edit.h"

namespace toolkit {

// What both boxes keep; each box holds one.
class TNumberValue {
public:
    double value = 0;
    double min = 0;
    double max = 100;
    bool isFloat = false;
    int decimalDigits = 2;

    // The value as it would be stored: within the bounds, whole when whole.
    double fit(double candidate) const;
    QString text() const;
    // false when the text is no number.
    static bool parse(const QString &text, double &number);
};

class TCustomEditBox : public TCustomEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(toolkit::TCustomEditBox::TNumValueType ValueType READ ValueType WRITE SetValueType)
    Q_PROPERTY(int DecimalDigits READ DecimalDigits WRITE SetDecimalDigits)

public:
    enum class TNumValueType { Integer, Float };
    Q_ENUM(TNumValueType)

    double Value() const { return number_.value; }
    void SetValue(double value);
    double Min() const { return number_.min; }
    void SetMin(double value);
    double Max() const { return number_.max; }
    void SetMax(double value);
    TNumValueType ValueType() const { return number_.isFloat ? TNumValueType::Float : TNumValueType::Integer; }
    void SetValueType(TNumValueType value);
    int DecimalDigits() const { return number_.decimalDigits; }
    void SetDecimalDigits(int value);

protected:
    explicit TCustomEditBox(TComponent *owner);
    QWidget *createView() override;
    // Typed text becomes the value (or goes back to it).
    void takeTypedText();
    void showValue();

private:
    TNumberValue number_;
};

class TNumberBox : public TCustomEditBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TNumberBox(toolkit::TComponent *AOwner = nullptr);
};

class TSpinBox : public TCustomEditBox {
    Q_OBJECT
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)

public:
    Q_INVOKABLE explicit TSpinBox(toolkit::TComponent *AOwner = nullptr);
    double Increment() const { return increment_; }
    void SetIncrement(double value) { increment_ = value; }
    // What the buttons do.
    Q_INVOKABLE void Step(bool up);

protected:
    QWidget *createView() override;

private:
    double increment_ = 1;
};

} // namespace toolkit
