' The primes below 100 by the sieve of Eratosthenes.
Dim composite = [False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False, False]
Dim i As Integer, j As Integer, count As Integer
For i = 0 To 100
  composite[i] = False
Next
count = 0
For i = 2 To 100
  If Not composite[i] Then
    Emit(i)
    count = count + 1
    j = i * i
    Do While j <= 100
      composite[j] = True
      j = j + i
    Loop
  End If
Next
Emit(count)
