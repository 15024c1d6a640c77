// hand-checked
// A recursion without end runs out of stack at the same instruction and as
// deep, whatever statement makes the call and however the machine runs the
// instructions before it: each line tells how deep a routine went and where
// the stack ran out.
var depth, m;
var a: array[0..1];

procedure ByStatement(x; var y);
begin
  depth := depth + 1;
  ByStatement(x + 1, y);
end;

function ByResult(x);
begin
  depth := depth + 1;
  Result := ByResult(x);
end;

function ByArgument(x);
begin
  depth := depth + 1;
  Result := ByArgument(x + 1);
end;

function ByProduct(x);
begin
  depth := depth + 1;
  Result := x * ByProduct(Length(10));
end;

function ByLimit(x);
var i;
begin
  for i := 1 to 3 do
  begin end;
  for i := 1 to ByLimit(x + 1) do
  begin end;
end;

function ByCondition(x);
begin
  depth := depth + 1;
  if ByCondition(x - 1) > 0 then Result := 1;
end;

function ByElement(x);
begin
  depth := depth + 1;
  a[1] := ByElement(x + 0.5);
end;

function ByLoop(x);
var s;
begin
  s := 0;
  while s < 2 do
    s := s + 1;
  depth := depth + s;
  Result := ByLoop(x + s);
end;

procedure Show;
begin
  Emit(IntToStr(depth) + ' ' + IntToStr(LastExceptionLine) + ',' + IntToStr(LastExceptionCol));
  depth := 0;
end;

begin
  depth := 0;
  try ByStatement(1, m); except Show; end;
  try ByResult(1); except Show; end;
  try ByArgument(1); except Show; end;
  try ByProduct(0.5); except Show; end;
  try ByLimit(0.5); except Show; end;
  try ByCondition(1); except Show; end;
  try ByElement(1); except Show; end;
  try ByLoop(1); except Show; end;
end.
