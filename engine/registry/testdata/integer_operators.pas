{ Prints what div, mod, shl and shr give for Integer and Int64 operands, one
  line per case:

    op|left kind|left|right kind|right|result kind|result
    op|left kind|left|right kind|right|!EClassName

  Integer is the 32-bit Integer, Int64 the 64-bit one; the result kind is the
  size of the expression's type as Free Pascal gives it (Integer: 4 bytes,
  Int64: 8). regenerate_integer_operators.sh rebuilds integer_operators.txt. }
{$mode delphi}
{$Q-}{$R-}
program integer_operators;

uses SysUtils;

const
  Values32: array[0..10] of Integer = (7, -7, 2, -2, 0, 1, -1, 31, 40, 2147483647, -2147483648);
  Values64: array[0..11] of Int64 = (7, -7, 2, -2, 0, 1, -1, 40, 63, 9000000000, 9223372036854775807,
                                     -9223372036854775808);
  Ops: array[0..3] of string = ('div', 'mod', 'shl', 'shr');

function KindOf(Size: Integer): string;
begin
  if Size = 4 then Result := 'Integer' else Result := 'Int64';
end;

{ The same four operators for each pair of operand types, so that Free
  Pascal types every expression itself. }
function Apply32(const Op: string; A, B: Integer): string;
begin
  if Op = 'div' then Result := KindOf(SizeOf(A div B)) + '|' + IntToStr(A div B)
  else if Op = 'mod' then Result := KindOf(SizeOf(A mod B)) + '|' + IntToStr(A mod B)
  else if Op = 'shl' then Result := KindOf(SizeOf(A shl B)) + '|' + IntToStr(A shl B)
  else Result := KindOf(SizeOf(A shr B)) + '|' + IntToStr(A shr B);
end;

function Apply32x64(const Op: string; A: Integer; B: Int64): string;
begin
  if Op = 'div' then Result := KindOf(SizeOf(A div B)) + '|' + IntToStr(A div B)
  else if Op = 'mod' then Result := KindOf(SizeOf(A mod B)) + '|' + IntToStr(A mod B)
  else if Op = 'shl' then Result := KindOf(SizeOf(A shl B)) + '|' + IntToStr(A shl B)
  else Result := KindOf(SizeOf(A shr B)) + '|' + IntToStr(A shr B);
end;

function Apply64x32(const Op: string; A: Int64; B: Integer): string;
begin
  if Op = 'div' then Result := KindOf(SizeOf(A div B)) + '|' + IntToStr(A div B)
  else if Op = 'mod' then Result := KindOf(SizeOf(A mod B)) + '|' + IntToStr(A mod B)
  else if Op = 'shl' then Result := KindOf(SizeOf(A shl B)) + '|' + IntToStr(A shl B)
  else Result := KindOf(SizeOf(A shr B)) + '|' + IntToStr(A shr B);
end;

function Apply64(const Op: string; A, B: Int64): string;
begin
  if Op = 'div' then Result := KindOf(SizeOf(A div B)) + '|' + IntToStr(A div B)
  else if Op = 'mod' then Result := KindOf(SizeOf(A mod B)) + '|' + IntToStr(A mod B)
  else if Op = 'shl' then Result := KindOf(SizeOf(A shl B)) + '|' + IntToStr(A shl B)
  else Result := KindOf(SizeOf(A shr B)) + '|' + IntToStr(A shr B);
end;

procedure Emit(const Op, LeftKind, Left, RightKind, Right, Outcome: string);
begin
  Writeln(Op, '|', LeftKind, '|', Left, '|', RightKind, '|', Right, '|', Outcome);
end;

var
  o, i, j: Integer;
  Outcome: string;
begin
  for o := Low(Ops) to High(Ops) do
  begin
    for i := Low(Values32) to High(Values32) do
      for j := Low(Values32) to High(Values32) do
      begin
        try Outcome := Apply32(Ops[o], Values32[i], Values32[j]);
        except on E: Exception do Outcome := '!' + E.ClassName; end;
        Emit(Ops[o], 'Integer', IntToStr(Values32[i]), 'Integer', IntToStr(Values32[j]), Outcome);
      end;
    for i := Low(Values32) to High(Values32) do
      for j := Low(Values64) to High(Values64) do
      begin
        try Outcome := Apply32x64(Ops[o], Values32[i], Values64[j]);
        except on E: Exception do Outcome := '!' + E.ClassName; end;
        Emit(Ops[o], 'Integer', IntToStr(Values32[i]), 'Int64', IntToStr(Values64[j]), Outcome);
      end;
    for i := Low(Values64) to High(Values64) do
      for j := Low(Values32) to High(Values32) do
      begin
        try Outcome := Apply64x32(Ops[o], Values64[i], Values32[j]);
        except on E: Exception do Outcome := '!' + E.ClassName; end;
        Emit(Ops[o], 'Int64', IntToStr(Values64[i]), 'Integer', IntToStr(Values32[j]), Outcome);
      end;
    for i := Low(Values64) to High(Values64) do
      for j := Low(Values64) to High(Values64) do
      begin
        try Outcome := Apply64(Ops[o], Values64[i], Values64[j]);
        except on E: Exception do Outcome := '!' + E.ClassName; end;
        Emit(Ops[o], 'Int64', IntToStr(Values64[i]), 'Int64', IntToStr(Values64[j]), Outcome);
      end;
  end;
end.
