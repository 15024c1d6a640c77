{ Values of the Math routines for the library's value table, from Free
  Pascal's Math unit. Each line is "expression|value": the expression as a
  script writes it, the value with 17 significant digits. Regenerate with
  ./regenerate-math-values (needs fpc). The angle conversions are called
  with Double arguments (D): Free Pascal would otherwise pick its Single
  overloads, and the library computes in double precision. DegToGrad and
  GradToDeg are left out: Free Pascal's use a single-precision factor. }
{$mode delphi}
program math_values;
uses Math, SysUtils;

function D(X: Double): Double;
begin
  Result := X;
end;

procedure Row(const Expression: string; Value: Extended);
begin
  WriteLn(Expression, '|', Format('%.16e', [Value]));
end;

begin
  Row('ArcCos(0.5)', ArcCos(0.5));
  Row('ArcCos(-1)', ArcCos(-1));
  Row('ArcSin(0.25)', ArcSin(0.25));
  Row('ArcTan2(1, -1)', ArcTan2(1, -1));
  Row('ArcTan2(-2, 3)', ArcTan2(-2, 3));
  Row('Tan(0.7)', Tan(0.7));
  Row('Cotan(0.7)', Cotan(0.7));
  Row('Secant(0.7)', Secant(0.7));
  Row('Cosecant(0.7)', Cosecant(0.7));
  Row('Hypot(3, 4)', Hypot(3, 4));
  Row('Hypot(-1.5, 2)', Hypot(-1.5, 2));
  Row('RadToDeg(1)', RadToDeg(D(1)));
  Row('RadToGrad(1)', RadToGrad(D(1)));
  Row('RadToCycle(1)', RadToCycle(D(1)));
  Row('DegToRad(90)', DegToRad(D(90)));
  Row('DegNormalize(-90)', DegNormalize(-90));
  Row('DegNormalize(725)', DegNormalize(725));
  Row('DegNormalize(-720)', DegNormalize(-720));
  Row('GradToRad(100)', GradToRad(D(100)));
  Row('CycleToRad(0.25)', CycleToRad(D(0.25)));
  Row('Cot(1.2)', Cot(1.2));
  Row('Sec(1.2)', Sec(1.2));
  Row('Csc(1.2)', Csc(1.2));
  Row('Cosh(1.5)', Cosh(1.5));
  Row('Sinh(1.5)', Sinh(1.5));
  Row('Tanh(0.5)', Tanh(0.5));
  Row('ArcCosh(2)', ArcCosh(2));
  Row('ArcSinh(2)', ArcSinh(2));
  Row('ArcTanh(0.5)', ArcTanh(0.5));
  Row('LnXP1(0.001)', LnXP1(0.001));
  Row('Log10(1000)', Log10(1000));
  Row('Log10(2)', Log10(2));
  Row('Log2(1024)', Log2(1024));
  Row('Log2(10)', Log2(10));
  Row('LogN(3, 81)', LogN(3, 81));
  Row('IntPower(2, 10)', IntPower(2, 10));
  Row('IntPower(2, -2)', IntPower(2, -2));
  Row('IntPower(-3, 3)', IntPower(-3, 3));
  Row('Power(2, 0.5)', Power(2, 0.5));
  Row('Power(-8, 3)', Power(-8, 3));
  Row('Power(0, 0)', Power(0, 0));
  Row('Ldexp(0.75, 4)', Ldexp(0.75, 4));
  Row('Ceil(1.2)', Ceil(1.2));
  Row('Ceil(-1.2)', Ceil(-1.2));
  Row('Floor(1.8)', Floor(1.8));
  Row('Floor(-1.2)', Floor(-1.2));
  Row('Min(3, -4)', Min(3, -4));
  Row('Max(3, -4)', Max(3, -4));
  Row('Sign(-7)', Sign(-7));
  Row('Sign(0)', Sign(0));
  Row('CompareValue(1, 2)', CompareValue(1.0, 2.0));
  Row('CompareValue(2, 1)', CompareValue(2.0, 1.0));
  Row('CompareValue(1, 1.05, 0.1)', CompareValue(1.0, 1.05, 0.1));
  Row('FMod(7.5, 2)', FMod(7.5, 2));
  Row('FMod(-7.5, 2)', FMod(-7.5, 2));
  Row('EnsureRange(15, 1, 10)', EnsureRange(15, 1, 10));
  Row('EnsureRange(-5, 1, 10)', EnsureRange(-5, 1, 10));
  Row('EnsureRange(5, 1, 10)', EnsureRange(5, 1, 10));
  Row('RoundTo(1234.5678, 2)', RoundTo(1234.5678, 2));
  Row('RoundTo(1234.5678, -2)', RoundTo(1234.5678, -2));
  Row('RoundTo(2.5, 0)', RoundTo(2.5, 0));
  Row('RoundTo(3.5, 0)', RoundTo(3.5, 0));
  Row('SimpleRoundTo(1234.5678, 2)', SimpleRoundTo(1234.5678, 2));
  Row('SimpleRoundTo(2.5, 0)', SimpleRoundTo(2.5, 0));
  Row('SimpleRoundTo(-2.5, 0)', SimpleRoundTo(-2.5, 0));
  Row('FutureValue(0.05, 10, -100, -1000, ptEndOfPeriod)', FutureValue(0.05, 10, -100, -1000, ptEndOfPeriod));
  Row('FutureValue(0.05, 10, -100, -1000, ptStartOfPeriod)', FutureValue(0.05, 10, -100, -1000, ptStartOfPeriod));
  Row('FutureValue(0, 10, -100, -1000, ptEndOfPeriod)', FutureValue(0, 10, -100, -1000, ptEndOfPeriod));
  Row('PresentValue(0.08, 20, 500, 0, ptEndOfPeriod)', PresentValue(0.08, 20, 500, 0, ptEndOfPeriod));
  Row('PresentValue(0.08, 20, 500, 1000, ptStartOfPeriod)', PresentValue(0.08, 20, 500, 1000, ptStartOfPeriod));
  Row('Payment(0.01, 36, 10000, 0, ptEndOfPeriod)', Payment(0.01, 36, 10000, 0, ptEndOfPeriod));
  Row('Payment(0.01, 36, 10000, -500, ptStartOfPeriod)', Payment(0.01, 36, 10000, -500, ptStartOfPeriod));
  Row('NumberOfPeriods(0.01, -332.14, 10000, 0, ptEndOfPeriod)', NumberOfPeriods(0.01, -332.14, 10000, 0, ptEndOfPeriod));
  Row('InterestRate(36, -332.14, 10000, 0, ptEndOfPeriod)', InterestRate(36, -332.14, 10000, 0, ptEndOfPeriod));
end.
