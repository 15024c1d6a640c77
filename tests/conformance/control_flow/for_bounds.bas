' hand-checked
' A For loop runs as many times as its bounds say, also at the ends of the
' 64-bit range and where a Double is too large for the step to change it;
' the variable keeps the first value past the stop.
Dim i, n, low, high, big
low = -9223372036854775807 - 1
high = 9223372036854775807
n = 0
For i = low To low Step -1
  n = n + 1
Next
Emit(n)
n = 0
For i = low + 2 To low Step -1
  n = n + 1
Next
Emit(n)
n = 0
For i = high - 2 To high
  n = n + 1
Next
Emit(n)
big = 1e16
n = 0
For i = big To big + 2
  n = n + 1
Next
Emit(n)
Emit(i)
n = 0
For i = 1 To 3
  n = n + 1
Next
Emit(i)
