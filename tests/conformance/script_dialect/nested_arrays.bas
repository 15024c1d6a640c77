' hand-checked
' An array nested in itself three hundred thousand levels deep: building it,
' reading its innermost value, and freeing it by assigning something else.
Dim a, inner, i
a = 7
For i = 1 To 300000
  a = [a]
Next
inner = a
For i = 1 To 300000
  inner = inner[0]
Next
Emit(inner)
a = 0
Emit(a)
