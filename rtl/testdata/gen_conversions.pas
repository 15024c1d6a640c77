{ Oracle for FloatToStr, CurrToStr, StrToFloat, StrToInt and IntToHex. }
program gen_conversions;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

const
  FloatCases: array[0..27] of Double = (0, 1, -1, 0.5, -0.5, 1.5, 100, 1/3, 2/3, 0.1, 0.2 + 0.1,
    1e15, 1e15 - 1, 1.5e15, 123456789012345, 1234567890123456, 1e16, 1e-4, 1e-5, 1.5e-5, 1e-6,
    123456789012345678.0, 1e100, -1e-300, 3.14159265358979, 999999999999999.5, 0.000123456789, 5e-324);

procedure FloatToStrCases(const fs: TFormatSettings);
var k: Integer; x: Double;
begin
  for k := 0 to High(FloatCases) do
  begin
    x := FloatCases[k];
    Row(SettingsName(fs), 'FloatToStr', [D(x)], S(FloatToStr(x, fs)));
  end;
end;

procedure CurrToStrCases(const fs: TFormatSettings);
const Values: array[0..8] of Currency = (0, 1, -1, 1.5, 1234.5678, -0.0001, 100000, 922337203685477.5807, -922337203685477.5807);
var k: Integer;
begin
  for k := 0 to High(Values) do
    Row(SettingsName(fs), 'CurrToStr', [Cur(Values[k])], S(CurrToStr(Values[k], fs)));
end;

procedure StrToFloatCase(const fs: TFormatSettings; const text: UnicodeString);
var x: Double;
begin
  try
    x := StrToFloat(text, fs);
    Row(SettingsName(fs), 'StrToFloat', [S(text)], D(x));
  except
    on E: Exception do Row(SettingsName(fs), 'StrToFloat', [S(text)], Failure(E, Quoted(text, 'floating point value')));
  end;
end;

procedure StrToFloatCases(const fs: TFormatSettings);
begin
  StrToFloatCase(fs, '1.5'); StrToFloatCase(fs, '1,5'); StrToFloatCase(fs, ' 2.25'); StrToFloatCase(fs, ' 2,25');
  StrToFloatCase(fs, '2.25 '); StrToFloatCase(fs, '2,25 '); StrToFloatCase(fs, '-0.1'); StrToFloatCase(fs, '-0,1');
  StrToFloatCase(fs, '+1.5e3'); StrToFloatCase(fs, '+1,5e3'); StrToFloatCase(fs, '1E+03'); StrToFloatCase(fs, '1e-3');
  StrToFloatCase(fs, '1e'); StrToFloatCase(fs, '.5'); StrToFloatCase(fs, ',5'); StrToFloatCase(fs, '5.'); StrToFloatCase(fs, '5,');
  StrToFloatCase(fs, ''); StrToFloatCase(fs, ' '); StrToFloatCase(fs, '1,000.5'); StrToFloatCase(fs, '1.000,5');
  StrToFloatCase(fs, '$10'); StrToFloatCase(fs, '12abc'); StrToFloatCase(fs, '1e-400'); StrToFloatCase(fs, '-0');
  StrToFloatCase(fs, '0.1'); StrToFloatCase(fs, '0,1'); StrToFloatCase(fs, '123456789012345678901234567890');
  StrToFloatCase(fs, 'INF'); StrToFloatCase(fs, '-inf'); StrToFloatCase(fs, 'NaN'); StrToFloatCase(fs, '1e400');
end;

var Current: RawByteString;

procedure StrToIntCase(const text: UnicodeString);
var n: Integer;
begin
  try
    n := StrToInt(text);
    Row(Current, 'StrToInt', [S(text)], I(n));
  except
    on E: Exception do Row(Current, 'StrToInt', [S(text)], Failure(E, Quoted(text, 'integer value')));
  end;
end;

procedure StrToIntCases(const fs: TFormatSettings);
begin
  Current := SettingsName(fs);
  StrToIntCase('12'); StrToIntCase(' 12'); StrToIntCase('12 '); StrToIntCase('+12'); StrToIntCase('-12');
  StrToIntCase('$FF'); StrToIntCase('$ff'); StrToIntCase('0xFF'); StrToIntCase('0XfF'); StrToIntCase('xFF'); StrToIntCase('-$10');
  StrToIntCase('2147483647'); StrToIntCase('2147483648'); StrToIntCase('-2147483648'); StrToIntCase('-2147483649');
  StrToIntCase('$7FFFFFFF'); StrToIntCase('$FFFFFFFF'); StrToIntCase('$100000000');
  StrToIntCase('1.0'); StrToIntCase(''); StrToIntCase('-'); StrToIntCase('$'); StrToIntCase('0x'); StrToIntCase('- 1');
  StrToIntCase('00012'); StrToIntCase('1e3'); StrToIntCase('%101'); StrToIntCase('&17'); StrToIntCase('٣');
end;

procedure IntToHexCases(const fs: TFormatSettings);
const Values: array[0..6] of Integer = (0, 1, 255, -1, 2147483647, -2147483648, 48879);
      Widths: array[0..4] of Integer = (0, 1, 4, 8, 10);
var a, b: Integer;
begin
  Current := SettingsName(fs);
  for a := 0 to High(Values) do
    for b := 0 to High(Widths) do
      Row(Current, 'IntToHex', [I(Values[a]), I(Widths[b])], S(IntToHex(Values[a], Widths[b])));
  Row(Current, 'IntToHex64', ['l:' + RawByteString(IntToStr(Int64(-1))), I(4)], S(IntToHex(Int64(-1), 4)));
  Row(Current, 'IntToHex64', ['l:' + RawByteString(IntToStr(Int64($123456789A))), I(12)], S(IntToHex(Int64($123456789A), 12)));
end;

begin
  InitSettings;
  FloatToStrCases(English); FloatToStrCases(Turkish);
  CurrToStrCases(English); CurrToStrCases(Turkish);
  StrToFloatCases(English); StrToFloatCases(Turkish);
  StrToIntCases(English); StrToIntCases(Turkish);
  IntToHexCases(English); IntToHexCases(Turkish);
end.
