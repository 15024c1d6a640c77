' Arrays (array values in Basic): each variable its own array, element
' reads and writes.
Dim a = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], b = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
Dim i As Integer, sum As Integer
For i = 0 To 9
  a[i] = i * i
Next
For i = 0 To 9
  b[i] = 0
Next
b[3] = 42
sum = 0
For i = 0 To 9
  sum = sum + a[i]
Next
Emit(sum)
Emit(a[3])
Emit(b[3])
Emit(a[9] - b[3])
a[0] = a[1] + a[2]
Emit(a[0])
