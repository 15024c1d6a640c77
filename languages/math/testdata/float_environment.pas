{ The floating-point settings of the Math library applied to the script's
  own arithmetic and to the General library's float routines, from Free
  Pascal on x86-64 (whose Double arithmetic runs on the SSE unit). Each line
  is "settings|expression|result": the statements a script runs first, the
  expression it then evaluates, and the value with 17 significant digits,
  +Inf, -Inf or NaN, or "!" and the class of the exception it raises. A
  "Flags:" expression gives the pending exception flags after the statement
  (bit n for exception kind n), which scripts read with GetExceptions.
  Regenerate with ./regenerate-float-environment (needs fpc). The operands
  are variables (One = 1, Zero = 0, Neg = -1, Big = 1e308, Tiny = 1e-308, Huge = 1e100) so
  that nothing is folded at compile time. }
{$mode delphi}
program float_environment;
uses Math, SysUtils;

var
  One, Zero, Neg, Big, Tiny, Huge, X: Double;

const
  AllMasked = 'SetExceptionMask(exAllArithmeticExceptions);';

procedure Start(Settings: string);
begin
  SetExceptionMask([exDenormalized, exUnderflow, exPrecision]);
  SetRoundMode(rmNearest);
  SetPrecisionMode(pmExtended);
  One := 1; Zero := 0; Neg := -1; Big := 1e308; Tiny := 1e-308; Huge := 1e100;
  if Pos('exAllArithmeticExceptions', Settings) > 0 then
    SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow, exPrecision]);
  if Pos('rmUp', Settings) > 0 then SetRoundMode(rmUp);
  if Pos('rmDown', Settings) > 0 then SetRoundMode(rmDown);
  if Pos('rmTruncate', Settings) > 0 then SetRoundMode(rmTruncate);
  if Pos('pmSingle', Settings) > 0 then SetPrecisionMode(pmSingle);
  { The sticky flags start clear, as a script's ClearExceptions(False). }
  SetMXCSR(GetMXCSR and not 63);
end;

function Text(Value: Double): string;
begin
  if IsNan(Value) then Result := 'NaN'
  else if IsInfinite(Value) and (Value > 0) then Result := '+Inf'
  else if IsInfinite(Value) then Result := '-Inf'
  else Result := Format('%.17e', [Value]);
end;

procedure Row(const Settings, Expression, Result: string);
begin
  WriteLn(Settings, '|', Expression, '|', Result);
end;

type
  TWork = function: Double;

procedure Value(const Settings, Expression: string; Work: TWork);
var
  R: string;
begin
  Start(Settings);
  try
    R := Text(Work());
  except
    on E: Exception do R := '!' + E.ClassName;
  end;
  Row(Settings, Expression, R);
end;

{ The flags right after the work, before anything else can touch them. }
procedure Flags(const Settings, Statement: string; Work: TWork);
var
  F: Cardinal;
begin
  Start(Settings);
  X := Work();
  F := GetMXCSR and 63;
  Row(Settings + 'ClearExceptions(False);' + Statement, 'Flags:', IntToStr(F));
end;

function OneByZero: Double; begin Result := One / Zero; end;
function ZeroByZero: Double; begin Result := Zero / Zero; end;
function NegByZero: Double; begin Result := Neg / Zero; end;
function SqrtNeg: Double; begin Result := Sqrt(Neg); end;
function LnZero: Double; begin Result := Ln(Zero); end;
function LnNeg: Double; begin Result := Ln(Neg); end;
function Exp1000: Double; begin Result := Exp(1000 * One); end;
function BigTimes: Double; begin Result := Big * One * 10; end;
function NegBigTimes: Double; begin Result := -Big * 10; end;
function BigPlusBig: Double; begin Result := Big + Big; end;
function BigMinus: Double; begin Result := -Big - Big; end;
function TinyDivided: Double; begin Result := Tiny / Huge; end;
function Quarter: Double; begin Result := One / 4; end;
function Third: Double; begin Result := One / 3; end;
function NegThird: Double; begin Result := Neg / 3; end;
function ThirdBack: Double; begin Result := (One / 3) * 3 - One; end;
function SqrtTwo: Double; begin Result := Sqrt(2 * One); end;
function Tenth: Double; begin Result := One / 10 + One / 5; end;
{ Free Pascal's Hypot gives an Extended, a script's a Double. }
function AfterMath: Double; begin X := Hypot(One, Zero); Result := X * One / 3; end;

procedure Values(const Settings: string);
begin
  Value(Settings, 'One / Zero', OneByZero);
  Value(Settings, 'Zero / Zero', ZeroByZero);
  Value(Settings, 'Neg / Zero', NegByZero);
  Value(Settings, 'Sqrt(Neg)', SqrtNeg);
  Value(Settings, 'Ln(Zero)', LnZero);
  Value(Settings, 'Ln(Neg)', LnNeg);
  Value(Settings, 'Exp(1000 * One)', Exp1000);
  Value(Settings, 'Big * One * 10', BigTimes);
  Value(Settings, '-Big * 10', NegBigTimes);
  Value(Settings, 'Big + Big', BigPlusBig);
  Value(Settings, '-Big - Big', BigMinus);
  Value(Settings, 'Tiny / Huge', TinyDivided);
end;

procedure Rounded(const Settings: string);
begin
  Value(Settings, 'One / 3', Third);
  Value(Settings, 'Neg / 3', NegThird);
  Value(Settings, '(One / 3) * 3 - One', ThirdBack);
  Value(Settings, 'Sqrt(2 * One)', SqrtTwo);
  Value(Settings, 'One / 10 + One / 5', Tenth);
  { A Math routine in between leaves the mode to the operators after it. }
  Value(Settings, 'Hypot(One, Zero) * One / 3', AfterMath);
end;

begin
  Values('');
  Values(AllMasked);
  Rounded('');
  Rounded('SetRoundMode(rmUp);');
  Rounded('SetRoundMode(rmDown);');
  Rounded('SetRoundMode(rmTruncate);');
  Rounded('SetPrecisionMode(pmSingle);');
  Flags(AllMasked, 'X := One / Zero;', OneByZero);
  Flags(AllMasked, 'X := Zero / Zero;', ZeroByZero);
  Flags(AllMasked, 'X := Sqrt(Neg);', SqrtNeg);
  Flags(AllMasked, 'X := Big * One * 10;', BigTimes);
  Flags(AllMasked, 'X := Tiny / Huge;', TinyDivided);
  Flags(AllMasked, 'X := One / 3;', Third);
  Flags('', 'X := One / 3;', Third);
  Flags('', 'X := One / 4;', Quarter);
end.
