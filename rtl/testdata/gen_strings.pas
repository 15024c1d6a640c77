{ Oracle for the string routines on UTF-16 strings (indexes count code
  units). Settings do not change them; both are written to show that. The
  Ansi case routines follow the locale: their Turkish rows come from
  gen_case_tr.pas, run under that locale. }
program gen_strings;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

var
  Here: RawByteString;

const
  Texts: array[0..7] of UnicodeString = ('abcdef', '', 'a😀b', 'Şeker ılık İi', '  x y  ', #9'tab'#13#10, 'ÀßÇ-Ω', 'çöğüşı');
  Indexes: array[0..8] of Integer = (-1, 0, 1, 2, 3, 4, 6, 7, 100);
  Counts: array[0..5] of Integer = (-1, 0, 1, 2, 4, 1000);

procedure CopyDeleteInsert;
var a, b, c: Integer; t, u: UnicodeString;
begin
  for a := 0 to High(Texts) do
    for b := 0 to High(Indexes) do
    begin
      for c := 0 to High(Counts) do
      begin
        Row(Here, 'Copy', [S(Texts[a]), I(Indexes[b]), I(Counts[c])], S(Copy(Texts[a], Indexes[b], Counts[c])));
        t := Texts[a];
        Delete(t, Indexes[b], Counts[c]);
        Row(Here, 'Delete', [S(Texts[a]), I(Indexes[b]), I(Counts[c])], S(t));
      end;
      u := Texts[a];
      Insert(UnicodeString('<>'), u, Indexes[b]);
      Row(Here, 'Insert', [S('<>'), S(Texts[a]), I(Indexes[b])], S(u));
    end;
end;

procedure PosCases;
const Subs: array[0..6] of UnicodeString = ('', 'a', 'cd', 'f', '😀', 'b', 'x y');
var a, b: Integer;
begin
  for a := 0 to High(Texts) do
    for b := 0 to High(Subs) do
      Row(Here, 'Pos', [S(Subs[b]), S(Texts[a])], I(Pos(Subs[b], Texts[a])));
end;

procedure CaseAndTrim;
var a: Integer;
begin
  for a := 0 to High(Texts) do
  begin
    Row(Here, 'Trim', [S(Texts[a])], S(Trim(Texts[a])));
    Row(Here, 'TrimLeft', [S(Texts[a])], S(TrimLeft(Texts[a])));
    Row(Here, 'TrimRight', [S(Texts[a])], S(TrimRight(Texts[a])));
    Row(Here, 'UpperCase', [S(Texts[a])], S(UpperCase(Texts[a])));
    Row(Here, 'LowerCase', [S(Texts[a])], S(LowerCase(Texts[a])));
    if Here = 'en' then
    begin
      Row(Here, 'AnsiUpperCase', [S(Texts[a])], S(AnsiUpperCase(Texts[a])));
      Row(Here, 'AnsiLowerCase', [S(Texts[a])], S(AnsiLowerCase(Texts[a])));
    end;
    Row(Here, 'Length', [S(Texts[a])], I(Length(Texts[a])));
  end;
end;

procedure Compare(const a, b: UnicodeString);
begin
  Row(Here, 'CompareStr', [S(a), S(b)], I(Sign(CompareStr(a, b))));
  Row(Here, 'CompareText', [S(a), S(b)], I(Sign(CompareText(a, b))));
end;

procedure Ident(const a: UnicodeString);
begin
  Row(Here, 'IsValidIdent', [S(a)], I(Ord(IsValidIdent(a))));
end;

var fs: TFormatSettings;
begin
  InitSettings;
  for fs in [English, Turkish] do
  begin
    Here := SettingsName(fs);
    CopyDeleteInsert;
    PosCases;
    CaseAndTrim;
    Compare('abc', 'abd'); Compare('abc', 'ABC'); Compare('ABC', 'abc'); Compare('abc', 'ab'); Compare('', '');
    Compare('', 'a'); Compare('a_', 'A_'); Compare('ı', 'I'); Compare('é', 'É'); Compare('Z', 'a'); Compare('[', 'a');
    Ident('abc'); Ident('_a1'); Ident('1a'); Ident(''); Ident('a b'); Ident('ış'); Ident('A_9');
  end;
end.
