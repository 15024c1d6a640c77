// hand-checked
// An array stored into one of its own elements: the element gets a copy of
// the array as it was, as in every other assignment, so nothing refers to
// itself (and nothing leaks).
var g, i, h;
begin
  g := [10, 20];
  g[1] := g;
  Emit(g[0]);
  Emit(g[1][0]);
  Emit(g[1][1]);
  h := [1, 2];
  for i := 1 to 100 do h[0] := h;
  Emit(h[1]);
  Emit(h[0][0][1]);
end.
