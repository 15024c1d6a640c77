{ Oracle for what the locale does to a date on its way through a text field:
  the text DateTimeToStr writes under each settings and whether StrToDateTime
  reads that text back. Under a short date with month names the text does not
  read back, so a date kept as locale text is lost.
    fpc -Mdelphi -Fi../../../rtl/testdata gen_locale_dates.pas
    LANG=C.UTF-8 ./gen_locale_dates > locale_dates.tsv
  Rows: settings <tab> serial as yyyy-mm-dd hh:nn:ss <tab> DateTimeToStr
  <tab> what StrToDateTime reads back (yyyy-mm-dd hh:nn:ss) or "!". }
program gen_locale_dates;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}

const
  Sql = 'yyyy-mm-dd hh:nn:ss';

procedure Case1(const name: string; const fs: TFormatSettings; x: TDateTime);
var
  text: string;
  back: TDateTime;
  read: string;
begin
  text := DateTimeToStr(x, fs);
  if TryStrToDateTime(text, back, fs) then read := FormatDateTime(Sql, back) else read := '!';
  WriteLn(name, #9, FormatDateTime(Sql, x), #9, text, #9, read);
end;

procedure Cases(const name: string; const fs: TFormatSettings);
begin
  Case1(name, fs, EncodeDate(1, 1, 1));
  Case1(name, fs, EncodeDate(2024, 3, 5));
  Case1(name, fs, EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0));
  Case1(name, fs, EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 0));
end;

var
  English, Turkish, MonthNames: TFormatSettings;
begin
  SetEnglish(English);
  SetTurkish(Turkish);
  MonthNames := English;
  MonthNames.ShortDateFormat := 'd mmm yyyy';
  MonthNames.DateSeparator := ' ';
  Cases('en', English);
  Cases('tr', Turkish);
  Cases('month-names', MonthNames);
end.
