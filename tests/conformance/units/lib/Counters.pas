// A script unit: no main block of its own to run, only routines and globals.
var
  Total: Integer;

function Twice(n: Integer): Integer;
begin
  Result := n * 2;
end;

procedure Swap(var a, b: Integer);
var
  t: Integer;
begin
  t := a;
  a := b;
  b := t;
end;

procedure Bump;
begin
  Total := Total + 1;
end;

function Describe(what: string): string;
begin
  Result := what + '!';
end;

begin
end.
