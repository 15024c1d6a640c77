' hand-checked
' A compile error runs nothing.
Emit(1)
Emit(missing)
