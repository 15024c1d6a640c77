#pragma once
// The time-value-of-money and depreciation routines of the Math library, as
// plain functions. Every routine but the depreciations solves
//   PV (1 + r)^n + PMT (1 + r t) ((1 + r)^n - 1) / r + FV = 0
// (with r = 0 the middle term is PMT n), t = 0 for payments at the end of a
// period and 1 at its start. Invalid inputs raise EInvalidArgument with the
// routine's name as the message.

namespace mathlib {

double FutureValue(double rate, int nPeriods, double payment, double presentValue, int paymentTime);
double PresentValue(double rate, int nPeriods, double payment, double futureValue, int paymentTime);
double Payment(double rate, int nPeriods, double presentValue, double futureValue, int paymentTime);
double NumberOfPeriods(double rate, double payment, double presentValue, double futureValue, int paymentTime);
double InterestRate(int nPeriods, double payment, double presentValue, double futureValue, int paymentTime);
// The interest and the principal part of the payment of one period (1-based).
double InterestPayment(double rate, int period, int nPeriods, double presentValue, double futureValue,
                       int paymentTime);
double PeriodPayment(double rate, int period, int nPeriods, double presentValue, double futureValue, int paymentTime);

double SLNDepreciation(double cost, double salvage, int life);
double SYDDepreciation(double cost, double salvage, int life, int period);
double DoubleDecliningBalance(double cost, double salvage, int life, int period);

} // namespace mathlib
