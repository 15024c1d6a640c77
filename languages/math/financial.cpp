/*
 * Computes the Math library's financial routines. The helpers compound and annuity give the two
 * factors of the relation stated in financial.h, and each time-value routine rearranges it for its
 * unknown in closed form, except InterestRate, which finds the rate with Newton's method.
 * InterestPayment builds on Payment and FutureValue, and PeriodPayment on Payment and
 * InterestPayment. Rejected inputs go through argumentError, which throws EInvalidArgument naming
 * the routine.
 */
#include "languages/math/financial.h"

#include "languages/math/float_scope.h"

#include <cmath>

namespace mathlib {

namespace {

[[noreturn]] void argumentError(const char *routine) { throw EInvalidArgument(QString::fromLatin1(routine)); }

void checkRate(double rate, const char *routine)
{
    // At r <= -1 the base 1 + r is zero or negative, where pow and log1p give no usable growth.
    if (rate <= -1.0)
        argumentError(routine);
}

// (1 + r)^n; for tiny rates through the logarithm, which keeps the digits
// that 1 + r loses.
double compound(double rate, double n)
{
    if (std::fabs(rate) < 6.1e-5)
        return std::exp(n * std::log1p(rate));
    return std::pow(1.0 + rate, n);
}

// PMT's factor in the relation: (1 + r t) ((1 + r)^n - 1) / r, or n for r = 0.
double annuity(double rate, double n, int paymentTime)
{
    // The closed form divides by r, and n is its limit as r goes to 0. Example: r = 0.1, n = 2
    // gives 2.1 for t = 0 and 1.1 * 2.1 = 2.31 for t = 1.
    if (rate == 0)
        return n;
    return (1.0 + rate * (paymentTime != 0 ? 1 : 0)) * (compound(rate, n) - 1.0) / rate;
}

} // namespace

double FutureValue(double rate, int nPeriods, double payment, double presentValue, int paymentTime)
{
    checkRate(rate, "FutureValue");
    const double growth = compound(rate, nPeriods);
    if (growth > 1e16)
        argumentError("FutureValue");
    return -(presentValue * growth + payment * annuity(rate, nPeriods, paymentTime));
}

double PresentValue(double rate, int nPeriods, double payment, double futureValue, int paymentTime)
{
    checkRate(rate, "PresentValue");
    return -(futureValue + payment * annuity(rate, nPeriods, paymentTime)) / compound(rate, nPeriods);
}

double Payment(double rate, int nPeriods, double presentValue, double futureValue, int paymentTime)
{
    checkRate(rate, "Payment");
    // With n = 0 the annuity factor is 0 at any rate, so the division below would be by zero.
    if (nPeriods == 0)
        argumentError("Payment");
    return -(futureValue + presentValue * compound(rate, nPeriods)) / annuity(rate, nPeriods, paymentTime);
}

double NumberOfPeriods(double rate, double payment, double presentValue, double futureValue, int paymentTime)
{
    checkRate(rate, "NumberOfPeriods");
    if (rate == 0) {
        if (payment == 0)
            argumentError("NumberOfPeriods");
        return -(futureValue + presentValue) / payment;
    }
    const double due = payment * (1.0 + rate * (paymentTime != 0 ? 1 : 0));
    // From PV g + due (g - 1) / r + FV = 0 with g = (1 + r)^n. Example: r = 0.1, PMT = -100, PV =
    // 0, FV = 210, t = 0 gives -121 / -100 = 1.21, and n = ln 1.21 / ln 1.1 = 2.
    const double growth = (due - futureValue * rate) / (due + presentValue * rate);
    if (!(growth > 0))
        argumentError("NumberOfPeriods");
    return std::log(growth) / std::log1p(rate);
}

double InterestRate(int nPeriods, double payment, double presentValue, double futureValue, int paymentTime)
{
    if (nPeriods <= 0)
        argumentError("InterestRate");
    // The relation's value and its slope in r, followed by Newton's steps.
    const auto balance = [&](double rate) {
        return presentValue * compound(rate, nPeriods) + payment * annuity(rate, nPeriods, paymentTime) + futureValue;
    };
    double rate = 0.1;
    for (int step = 0; step < 100; ++step) {
        // Slope by central difference, with a step relative to the rate and at least 1e-9; a flat
        // or non-finite slope, a step to r <= -1, or 100 steps without converging all end in the
        // error below.
        const double h = std::max(1e-9, std::fabs(rate) * 1e-7);
        const double value = balance(rate);
        const double slope = (balance(rate + h) - balance(rate - h)) / (2 * h);
        if (slope == 0 || !std::isfinite(slope))
            break;
        const double next = rate - value / slope;
        if (next <= -1.0 || !std::isfinite(next))
            break;
        if (std::fabs(next - rate) <= 1e-12 * std::max(1.0, std::fabs(next)))
            return next;
        rate = next;
    }
    argumentError("InterestRate");
}

double InterestPayment(double rate, int period, int nPeriods, double presentValue, double futureValue,
                       int paymentTime)
{
    checkRate(rate, "InterestPayment");
    if (period < 1 || period > nPeriods)
        argumentError("InterestPayment");
    // Paid at the start of the first period, nothing has earned interest yet.
    if (paymentTime != 0 && period == 1)
        return 0;
    // Example: r = 0.1, n = 2, PV = 1000, FV = 0, t = 0 gives a payment of -576.19 and balances of
    // -1000 and -523.81 before periods 1 and 2, so interest of -100 and -52.38.
    const double payment = Payment(rate, nPeriods, presentValue, futureValue, paymentTime);
    // The balance before this period, in the sign of the relation's FV.
    const double before = FutureValue(rate, period - 1, payment, presentValue, paymentTime);
    const double interest = before * rate;
    return paymentTime != 0 ? interest / (1.0 + rate) : interest;
}

double PeriodPayment(double rate, int period, int nPeriods, double presentValue, double futureValue, int paymentTime)
{
    return Payment(rate, nPeriods, presentValue, futureValue, paymentTime)
        - InterestPayment(rate, period, nPeriods, presentValue, futureValue, paymentTime);
}

double SLNDepreciation(double cost, double salvage, int life) { return (cost - salvage) / life; }

double SYDDepreciation(double cost, double salvage, int life, int period)
{
    if (life < 1 || period < 1 || period > life)
        argumentError("SYDDepreciation");
    // Example: cost 1000, salvage 100, life 3 gives 450, 300 and 150 for periods 1 to 3, together
    // the 900 to depreciate.
    return (cost - salvage) * (life - period + 1) * 2.0 / (double(life) * (life + 1));
}

double DoubleDecliningBalance(double cost, double salvage, int life, int period)
{
    if (period <= 0 || life < period || life <= 0 || salvage >= cost)
        return 0;
    if (life <= 2)
        return period == 1 ? cost - salvage : 0;
    const double factor = std::pow(1.0 - 2.0 / life, period - 1);
    // The book value falls by 2 / life each period but not below salvage: cost 1000, salvage 100,
    // life 5 gives 400, then min(240, 500) = 240.
    const double result = std::min(2.0 / life * cost * factor, cost * factor - salvage);
    return result < 0 ? 0 : result;
}

} // namespace mathlib
