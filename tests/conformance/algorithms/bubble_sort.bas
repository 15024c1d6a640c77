' Sorting an array with bubble sort.
Dim data = [33, 7, 91, -4, 15, 7, 0, 58, 21, 2]
Dim i As Integer, j As Integer, t As Integer, swapped As Boolean
For i = 9 To 1 Step -1
  swapped = False
  For j = 0 To i - 1
    If data[j] > data[j + 1] Then
      t = data[j]
      data[j] = data[j + 1]
      data[j + 1] = t
      swapped = True
    End If
  Next
  If Not swapped Then Exit For
Next
For i = 0 To 9
  Emit(data[i])
Next
