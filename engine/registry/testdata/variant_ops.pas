{ Prints what the variant operators give for every pair of a set of
  representative values, one line per case:

    op|left|right|kind|text        result kind (decimal type code) and text
    op|left|right|!EClassName      the operator raised

  Unary cases leave the right name empty. Floats and dates are printed as
  plain numbers with '.' so the reader needs no locale; Booleans as
  True/False. regenerate_variant_ops.sh rebuilds variant_ops.txt from this.

  Some divisions end the program with a run-time error instead of raising
  (0/0 on integer kinds), so division runs one case per process:
    variant_ops            every case except division
    variant_ops div I J    the division of value I by value J only }
{$mode delphi}
program variant_ops;

uses cwstring, SysUtils, Variants;

const
  ValueCount = 28;  { keep in step with the loop in regenerate_variant_ops.sh }

var
  Names: array[0..ValueCount - 1] of string;
  Values: array[0..ValueCount - 1] of Variant;
  Fmt: TFormatSettings;

procedure Define(Index: Integer; const Name: string; const V: Variant);
begin
  Names[Index] := Name;
  Values[Index] := V;
end;

procedure DefineValues;
var
  si: Smallint; sh: ShortInt; by: Byte; wo: Word; lw: LongWord;
  i64: Int64; u64: QWord; sg: Single; cy: Currency; dt: TDateTime;
  ole: WideString; ans: AnsiString;
begin
  Define(0, 'empty', Unassigned);
  Define(1, 'null', Null);
  si := 7; Define(2, 'smallint7', si);
  Define(3, 'int5', Integer(5));
  Define(4, 'intm3', Integer(-3));
  Define(5, 'intmax', Integer(2147483647));
  Define(6, 'intmin', Integer(-2147483647 - 1));
  sh := -5; Define(7, 'shortm5', sh);
  by := 200; Define(8, 'byte200', by);
  wo := 60000; Define(9, 'word60000', wo);
  lw := 4000000000; Define(10, 'long4e9', lw);
  i64 := 9000000000; Define(11, 'int64big', i64);
  u64 := 10000000000; Define(12, 'uint64big', u64);
  sg := 1.5; Define(13, 'single1_5', sg);
  Define(14, 'double2_5', Double(2.5));
  Define(15, 'double0', Double(0));
  cy := 1.2345; Define(16, 'currency', cy);
  dt := 45000.25; Define(17, 'date', dt);
  Define(18, 'true', True);
  Define(19, 'false', False);
  ole := '12'; Define(20, 'ole12', ole);
  ans := '2.5'; Define(21, 'str2_5', ans);
  ole := 'abc'; Define(22, 'abc', ole);
  ole := 'abd'; Define(23, 'abd', ole);
  { Stand-ins for operands the engine reads differently (see the override
    rules of value_ops_test.cpp): Empty as 0 or empty text, True as -1,
    text beside a date as the number it spells. }
  Define(24, 'zero', Integer(0));
  Define(25, 'intm1', Integer(-1));
  ole := ''; Define(26, 'emptytext', ole);
  Define(27, 'int12', Integer(12));
end;

function ResultText(const V: Variant): string;
begin
  case VarType(V) of
    varEmpty: Result := '';
    varNull: Result := '';
    varBoolean: if V then Result := 'True' else Result := 'False';
    varSingle, varDouble, varDate: Result := FloatToStr(Double(V), Fmt);
    varCurrency: Result := CurrToStr(Currency(V), Fmt);
  else
    Result := VarToStr(V);
  end;
end;

procedure Emit(const Op, L, R: string; const V: Variant);
begin
  Writeln(Op, '|', L, '|', R, '|', VarType(V), '|', ResultText(V));
end;

procedure EmitError(const Op, L, R: string; E: Exception);
begin
  Writeln(Op, '|', L, '|', R, '|!', E.ClassName);
end;

procedure Binary(const Op: string; const A, B: Variant; const L, R: string);
var V: Variant;
begin
  try
    if Op = 'add' then V := A + B
    else if Op = 'sub' then V := A - B
    else if Op = 'mul' then V := A * B
    else if Op = 'div' then V := A / B
    else if Op = 'eq' then V := A = B
    else if Op = 'ne' then V := A <> B
    else if Op = 'lt' then V := A < B
    else if Op = 'le' then V := A <= B
    else if Op = 'gt' then V := A > B
    else if Op = 'ge' then V := A >= B;
    Emit(Op, L, R, V);
  except
    on E: Exception do EmitError(Op, L, R, E);
  end;
end;

const
  BinaryOps: array[0..9] of string = ('add', 'sub', 'mul', 'div', 'eq', 'ne', 'lt', 'le', 'gt', 'ge');

var
  I, J, K: Integer;
  V: Variant;
begin
  Fmt := DefaultFormatSettings;
  Fmt.DecimalSeparator := '.';
  Fmt.ThousandSeparator := #0;
  DefineValues;
  if ParamCount = 3 then
  begin
    I := StrToInt(ParamStr(2));
    J := StrToInt(ParamStr(3));
    Binary(ParamStr(1), Values[I], Values[J], Names[I], Names[J]);
    Exit;
  end;
  for K := Low(BinaryOps) to High(BinaryOps) do
    if BinaryOps[K] <> 'div' then
    for I := 0 to ValueCount - 1 do
      for J := 0 to ValueCount - 1 do
        Binary(BinaryOps[K], Values[I], Values[J], Names[I], Names[J]);
  for I := 0 to ValueCount - 1 do
  begin
    try
      V := -Values[I];
      Emit('neg', Names[I], '', V);
    except
      on E: Exception do EmitError('neg', Names[I], '', E);
    end;
  end;
end.
