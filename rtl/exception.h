#pragma once
// The base of every error the run time raises. Scripts see an exception as a
// class name and a message, so both travel with it; what() gives the message
// as UTF-8 for C++ callers.

#include <QString>
#include <QByteArray>
#include <exception>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    ~Exception() override;

    const QString &message() const { return message_; }
    void setMessage(QString message)
    {
        message_ = std::move(message);
        utf8_ = message_.toUtf8();
    }
    // The name scripts see in `on E: ... do` and in LastExceptionClassName.
    virtual QString className() const;
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Declares a plain subclass that only changes the class name scripts see.
#define RTL_DECLARE_EXCEPTION(Name, Base)                                     \
    class Name : public Base {                                                \
    public:                                                                   \
        using Inherited = Base;                                               \
        using Inherited::Inherited;                                           \
        QString className() const override { return QStringLiteral(#Name); } \
    };

RTL_DECLARE_EXCEPTION(EConvertError, Exception)
RTL_DECLARE_EXCEPTION(EVariantError, Exception)
RTL_DECLARE_EXCEPTION(EMathError, Exception)
RTL_DECLARE_EXCEPTION(EZeroDivide, EMathError)
RTL_DECLARE_EXCEPTION(EIntOverflow, EMathError)
RTL_DECLARE_EXCEPTION(EInvalidOp, EMathError)
RTL_DECLARE_EXCEPTION(EOverflow, EMathError)
RTL_DECLARE_EXCEPTION(ERangeError, Exception)
RTL_DECLARE_EXCEPTION(EOutOfMemory, Exception)

} // namespace rtl
