{ Oracle for the checked float functions: Ln, Sqrt, Exp and Trunc with the
  platform's floating-point exceptions unmasked. Settings change none of it;
  both are written to show that. }
program gen_float_checks;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils, Math;
{$i frozen_settings.inc}
{$i oracle.inc}

var
  Here: RawByteString;

const
  Cases: array[0..13] of Double = (0, -0.0, 1, -1, 2.5, -2.5, 1e-300, 700, 709.78, 1e-10, -1000, 1e300,
    9.2233720368547748e18, -9.2233720368547758e18);

procedure Cases1;
var k: Integer; x: Double;
begin
  for k := 0 to High(Cases) do
  begin
    x := Cases[k];
    try Row(Here, 'Ln', [D(x)], D(Ln(x))); except on E: Exception do Row(Here, 'Ln', [D(x)], Failure(E, E.Message)); end;
    try Row(Here, 'Sqrt', [D(x)], D(Sqrt(x))); except on E: Exception do Row(Here, 'Sqrt', [D(x)], Failure(E, E.Message)); end;
    try Row(Here, 'Exp', [D(x)], D(Exp(x))); except on E: Exception do Row(Here, 'Exp', [D(x)], Failure(E, E.Message)); end;
    try Row(Here, 'Trunc', [D(x)], I(Trunc(x))); except on E: Exception do Row(Here, 'Trunc', [D(x)], Failure(E, E.Message)); end;
  end;
end;

var
  pass: Integer;
begin
  InitSettings;
  for pass := 0 to 1 do
  begin
    if pass = 0 then Here := 'en' else Here := 'tr';
    Cases1;
  end;
end.
