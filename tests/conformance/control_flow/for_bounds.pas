// hand-checked
// A for loop runs as many times as its bounds say, also at the ends of the
// 64-bit range and where a Double is too large for the step to change it;
// the variable keeps the first value past the stop.
var i, n, low, high, big;
begin
  low := -9223372036854775807 - 1;
  high := 9223372036854775807;
  n := 0;
  for i := low downto low do n := n + 1;
  Emit(n);
  n := 0;
  for i := low + 2 downto low do n := n + 1;
  Emit(n);
  n := 0;
  for i := high - 2 to high do n := n + 1;
  Emit(n);
  big := 1e16;
  n := 0;
  for i := big to big + 2 do n := n + 1;
  Emit(n);
  Emit(i);
  n := 0;
  for i := 1 to 3 do n := n + 1;
  Emit(i);
end.
