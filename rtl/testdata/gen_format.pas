{ Oracle for Format. Arguments are written with their kind so that the C++
  side can rebuild the same open array; floats pass through a Double first,
  as script values do. }
program gen_format;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

var
  Current: TFormatSettings;

procedure F(const fmt: UnicodeString; const args: array of const);
var
  copied: array[0..15] of TVarRec;
  floats: array[0..15] of Extended;
  fields: array of RawByteString;
  k: Integer;
  x: Double;
  expected: RawByteString;
begin
  SetLength(fields, Length(args) + 1);
  fields[0] := S(fmt);
  for k := 0 to High(args) do
  begin
    copied[k] := args[k];
    case args[k].VType of
      vtInteger: fields[k + 1] := 'i:' + RawByteString(IntToStr(args[k].VInteger));
      vtInt64: fields[k + 1] := 'l:' + RawByteString(IntToStr(args[k].VInt64^));
      vtExtended:
        begin
          x := args[k].VExtended^;
          floats[k] := x;
          copied[k].VExtended := @floats[k];
          fields[k + 1] := D(x);
        end;
      vtCurrency: fields[k + 1] := Cur(args[k].VCurrency^);
      vtAnsiString: fields[k + 1] := S(UnicodeString(AnsiString(args[k].VAnsiString)));
      vtUnicodeString: fields[k + 1] := S(UnicodeString(args[k].VUnicodeString));
      vtChar: fields[k + 1] := 'ch:' + Esc(UnicodeString(args[k].VChar));
      vtWideChar: fields[k + 1] := 'ch:' + Esc(UnicodeString(args[k].VWideChar));
      vtBoolean: fields[k + 1] := 'b:' + RawByteString(IntToStr(Ord(args[k].VBoolean)));
      vtPointer: fields[k + 1] := 'p:' + RawByteString(IntToStr(PtrUInt(args[k].VPointer)));
    else
      fields[k + 1] := '?:' + RawByteString(IntToStr(args[k].VType));
    end;
  end;
  try
    expected := S(Format(fmt, Slice(copied, Length(args)), Current));
  except
    on E: Exception do
      expected := Failure(E, 'Format ''' + fmt + ''' invalid or incompatible with argument');
  end;
  Row(SettingsName(Current), 'Format', fields, expected);
end;

procedure Cases(const fs: TFormatSettings);
var
  c: Currency;
  big, minusOne: Int64;
begin
  Current := fs;
  big := Int64(1) shl 40;
  minusOne := -1;
  { plain text and the percent sign }
  F('', []); F('abc', []); F('100%%', []); F('%%d', []);
  { integers }
  F('%d', [5]); F('%d', [-5]); F('%d', [big]); F('%D', [7]); F('%5d|', [-5]); F('%-5d|', [5]); F('%.4d', [-5]);
  F('%.4d', [123456]); F('%8.4d|', [42]); F('%u', [-1]); F('%u', [minusOne]); F('%u', [7]);
  F('%x', [255]); F('%x', [-1]); F('%x', [minusOne]); F('%.4x', [255]); F('%8.4X|', [48879]); F('%d', [-2147483647 - 1]);
  { texts }
  F('%s', ['abc']); F('%5s|', ['ab']); F('%-5s|', ['ab']); F('%.2s', ['abcdef']); F('%5.1s|', ['xyz']);
  F('%s', ['x']); F('%s', [UnicodeString('Şeker ılık')]); F('%s|%s', [UnicodeString('😀'), 'b']); F('%.1s', [UnicodeString('😀')]);
  { floats }
  F('%f', [2.0]); F('%.0f', [2.5]); F('%.0f', [0.5]); F('%.0f', [1.5]); F('%.0f', [-2.5]); F('%.1f', [0.05]);
  F('%.1f', [0.25]); F('%.1f', [0.35]); F('%.2f', [1.005]); F('%.2f', [2.675]); F('%.2f', [1e15]); F('%.2f', [1e20]);
  F('%.20f', [0.1]); F('%f', [-0.001]); F('%e', [1.5]); F('%e', [0.0]); F('%e', [-1234.5]); F('%.3e', [1.5]);
  F('%10.4e|', [123.456]); F('%.0e', [5.0]); F('%.2e', [9.999]); F('%e', [1e-300]); F('%g', [1.5]); F('%g', [1e20]); F('%g', [1e-7]);
  F('%g', [0.0001]); F('%g', [1e15]); F('%g', [1/3]); F('%.3g', [1234.5]); F('%.3g', [0.00012345]); F('%n', [1234567.891]);
  F('%n', [-1234567.891]); F('%.0n', [1234567.891]); F('%.1n', [999.96]); F('%n', [12.0]); F('%m', [1234.5]); F('%m', [-1234.5]);
  F('%.0m', [1234.5]); F('%.3m', [-0.5]); F('%12.2f|', [3.14159]); F('%-12.2f|', [3.14159]);
  c := 12.3456; F('%m', [c]); F('%f', [c]); F('%.4f', [c]); F('%n', [c]); F('%e', [c]);
  c := -1234567.89; F('%m', [c]); F('%.0m', [c]);
  { star and index }
  F('%*d|', [4, 7]); F('%-*d|', [4, 7]); F('%*.*f|', [8, 2, 3.14159]); F('%.*s', [2, 'abcdef']);
  { a negative star width: its size for whole numbers, no padding for the rest }
  F('%*d|', [-5, 42]); F('%-*d|', [-5, 42]); F('%*d|', [-5, -42]); F('%*.3d|', [-6, 42]); F('%*u|', [-5, 7]);
  F('%*d|', [-5, big]); F('%*x|', [-5, 255]); F('%*s|', [-4, 'ab']); F('%*f|', [-8, 1.5]); F('%*.3e|', [-12, 1.5]);
  F('%*n|', [-8, 1.5]); F('%0:*d|', [-5, 42]);
  { %g below two significant digits }
  F('%.0g', [12.5]); F('%.1g', [12.5]); F('%.0g', [1.25]); F('%.1g', [7.0]); F('%.0g', [0.5]); F('%.0g', [125.0]);
  F('%.0g', [99.5]); F('%.0g', [0.000125]); F('%.0g', [-12.5]); F('%.0g', [0.0]); F('%.0g', [1e20]);
  F('%1:s %0:s %s', ['a', 'b', 'c']); F('%0:s%0:s', ['a']); F('%1:s%s', ['a', 'b', 'c']); F('%2:-4d|', [1, 2, 3]);
  { mismatches }
  F('%d', ['x']); F('%d', [1.5]); F('%s', [5]); F('%s %s', ['a']); F('%', []); F('abc%', [1]); F('%z', [1]);
  F('%c', ['x']); F('%1$d', [5]); F('%-1:d', [5]); F('%d', [True]); F('%s', [True]); F('%f', [5]); F('%x', [1.5]);
  F('%*d', ['a', 5]); F('%d', [c]); F('%3:d', [1, 2]); F('%5', [1]); F('%.', [1]);
end;

begin
  InitSettings;
  Cases(English);
  Cases(Turkish);
end.
