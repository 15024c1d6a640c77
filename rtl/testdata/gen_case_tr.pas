{ Oracle for the case routines under Turkish settings. The platform maps
  case by the process's C library locale, so regenerate.sh runs this one
  under tr_TR.UTF-8 (built with localedef when the system lacks it): dotted i
  and dotless ı are two letter pairs there. }
program gen_case_tr;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

const
  Texts: array[0..6] of UnicodeString = ('istanbul ı', 'İ', 'I', 'Şeker ılık İi', 'çöğüşı', 'DİYARBAKIR', 'abcdef');

var k: Integer;
begin
  InitSettings;
  for k := 0 to High(Texts) do
  begin
    Row('tr', 'AnsiUpperCase', [S(Texts[k])], S(AnsiUpperCase(Texts[k])));
    Row('tr', 'AnsiLowerCase', [S(Texts[k])], S(AnsiLowerCase(Texts[k])));
  end;
end.
