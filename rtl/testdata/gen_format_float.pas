{ Oracle for FormatFloat: pictures against values, both settings. }
program gen_format_float;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

const
  Pictures: array[0..33] of UnicodeString = (
    '0', '0.00', '#.##', '#,##0.00', '#,##0', '000000', '0.0#', '#', '.00', '#.', '0.',
    '0.00E+00', '0.00E-00', '0.###E+0', '00.0E+0', '#E-0', '0e+000',
    '#,##0.00;(#,##0.00)', '#,##0.00;(#,##0.00);"zero"', '0.00;;"nil"', '0;-0;', '"$"#,##0.00', '0 "TL"',
    '0''%''', '##-##', '#,#', '0.00 ";" 0', '0.0000000000000000000000', '#,##0.###############', '', 'x', '0;"neg"',
    '#,##0.00 ''₺''', '0.0;minus 0.0');
  Values: array[0..24] of Double = (0, 1, -1, 0.5, -0.5, 1.5, 2.5, 1.005, 2.675, 0.125, -0.125, 0.045,
    1234.5678, -1234.5678, 1234567.891, 0.001, -0.001, 0.0049, 1e15, 1e20, 123456789012345678.0,
    1e-10, 9.995, 99.95, -0.0);

var
  fs: TFormatSettings;
  a, b: Integer;
begin
  InitSettings;
  for fs in [English, Turkish] do
    for a := 0 to High(Pictures) do
      for b := 0 to High(Values) do
        Row(SettingsName(fs), 'FormatFloat', [S(Pictures[a]), D(Values[b])], S(FormatFloat(Pictures[a], Values[b], fs)));
end.
