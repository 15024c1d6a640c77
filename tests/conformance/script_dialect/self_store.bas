' hand-checked
' An array stored into one of its own elements: the element gets a copy of
' the array as it was, as in every other assignment, so nothing refers to
' itself (and nothing leaks).
Dim g, i, h
g = [10, 20]
g[1] = g
Emit(g[0])
Emit(g[1][0])
Emit(g[1][1])
h = [1, 2]
For i = 1 To 100
  h[0] = h
Next
Emit(h[1])
Emit(h[0][0][1])
